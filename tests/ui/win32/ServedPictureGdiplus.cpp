// The local video service's pictures on Windows: two flat halves in colours of the picture's
// own, encoded as JPEG with GDI+, padded so that sizes differ.

#include "tests/ui/CatalogueService.h"

#include <objidl.h>
#include <windows.h>
// GDI+'s headers need the whole of <windows.h> and <objidl.h> before them.
#include <gdiplus.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace pagetap::test {
namespace {

constexpr ULONG kJpegQuality = 95;

// Hue in degrees, saturation and value 0-255, as 0xRRGGBB.
std::uint32_t Shade(int hue, int saturation, int value) {
  const double h = (hue % 360) / 60.0;
  const double s = saturation / 255.0;
  const double v = value / 255.0;
  const int sector = static_cast<int>(h);
  const double f = h - sector;
  const double p = v * (1 - s);
  const double q = v * (1 - s * f);
  const double t = v * (1 - s * (1 - f));
  const double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
  const auto byte = [](double part) { return static_cast<std::uint32_t>(std::lround(part * 255)); };
  const double* chosen = rgb[sector % 6];
  return byte(chosen[0]) << 16 | byte(chosen[1]) << 8 | byte(chosen[2]);
}

Gdiplus::Color ColorOf(std::uint32_t rgb) {
  return Gdiplus::Color(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8),
                        static_cast<BYTE>(rgb));
}

bool JpegEncoder(CLSID& encoder) {
  UINT count = 0;
  UINT bytes = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
  std::vector<unsigned char> room(bytes);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(room.data());
  if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (std::wstring_view(codecs[i].MimeType) == L"image/jpeg") {
      encoder = codecs[i].Clsid;
      return true;
    }
  }
  return false;
}

struct StreamRelease {
  void operator()(IStream* stream) const { stream->Release(); }
};

std::string Jpeg(Gdiplus::Bitmap& image) {
  CLSID encoder{};
  IStream* raw_stream = nullptr;
  if (!JpegEncoder(encoder) || FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &raw_stream))) {
    return {};
  }
  const std::unique_ptr<IStream, StreamRelease> stream(raw_stream);
  ULONG quality = kJpegQuality;
  Gdiplus::EncoderParameters parameters{};
  parameters.Count = 1;
  parameters.Parameter[0].Guid = Gdiplus::EncoderQuality;
  parameters.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
  parameters.Parameter[0].NumberOfValues = 1;
  parameters.Parameter[0].Value = &quality;
  HGLOBAL memory = nullptr;
  STATSTG status{};
  if (image.Save(stream.get(), &encoder, &parameters) != Gdiplus::Ok ||
      FAILED(GetHGlobalFromStream(stream.get(), &memory)) ||
      FAILED(stream->Stat(&status, STATFLAG_NONAME))) {
    return {};
  }
  const auto* bytes = static_cast<const char*>(GlobalLock(memory));
  if (bytes == nullptr) return {};
  std::string copy(bytes, static_cast<std::size_t>(status.cbSize.QuadPart));
  GlobalUnlock(memory);
  return copy;
}

}  // namespace

ServedPicture MakePicture(int number) {
  ServedPicture picture{{}, Shade(number * 47, 200, 230), Shade(number * 47 + 160, 160, 120)};
  const Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return picture;
  {
    Gdiplus::Bitmap image(96, 32, PixelFormat32bppRGB);
    Gdiplus::Graphics graphics(&image);
    const Gdiplus::SolidBrush left(ColorOf(picture.m_left));
    const Gdiplus::SolidBrush right(ColorOf(picture.m_right));
    graphics.FillRectangle(&left, 0, 0, 48, 32);
    graphics.FillRectangle(&right, 48, 0, 48, 32);
    picture.m_bytes = Jpeg(image);
  }
  Gdiplus::GdiplusShutdown(token);
  // A JPEG ends at its end marker; readers leave what follows alone.
  picture.m_bytes.append(static_cast<std::size_t>(number % 7 * 1024 + number * 13 % 1000), '\0');
  return picture;
}

}  // namespace pagetap::test
