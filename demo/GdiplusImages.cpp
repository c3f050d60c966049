/*
 * Converts HSV colours to packed RGB and GDI+ colours, finds an installed GDI+ encoder by MIME
 * type, and encodes an image as JPEG bytes. EncodeJpeg looks up the JPEG encoder, saves the image
 * into a COM stream on growable global memory, and StreamBytes copies that stream's bytes into a
 * string. A failure at any step gives an empty string.
 */
#include "demo/GdiplusImages.h"

#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

namespace pagetap::demo {
namespace {

// Deleter that lets a unique_ptr release the stream on every return path of EncodeJpeg.
struct StreamRelease {
  void operator()(IStream* stream) const { stream->Release(); }
};

// The bytes a stream on global memory holds.
std::string StreamBytes(IStream* stream) {
  HGLOBAL memory = nullptr;
  if (FAILED(GetHGlobalFromStream(stream, &memory))) return {};
  // The length comes from Stat, the stream's own size, rather than from the memory block behind
  // it.
  STATSTG status{};
  if (FAILED(stream->Stat(&status, STATFLAG_NONAME))) return {};
  const void* bytes = GlobalLock(memory);
  if (!bytes) return {};
  std::string copy(static_cast<const char*>(bytes),
                   static_cast<std::size_t>(status.cbSize.QuadPart));
  GlobalUnlock(memory);
  return copy;
}

}  // namespace

// Standard six-sector HSV conversion: for hue 120, saturation 255, value 255, h is 2, sector 2, f
// 0, so p is 0, t is 0 and the row {p, v, t} gives 0x00FF00.
std::uint32_t HsvToRgb(int hue, int saturation, int value) {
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

bool FindEncoder(const wchar_t* mime_type, CLSID& encoder) {
  UINT count = 0;
  UINT bytes = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
  // The size GDI+ reports covers the codec records and the strings they point to, so the buffer is
  // raw bytes rather than an array of ImageCodecInfo.
  std::vector<unsigned char> storage(bytes);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(storage.data());
  if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (std::wstring_view(codecs[i].MimeType) == mime_type) {
      encoder = codecs[i].Clsid;
      return true;
    }
  }
  return false;
}

std::string EncodeJpeg(Gdiplus::Image& image, ULONG quality) {
  CLSID encoder{};
  IStream* raw_stream = nullptr;
  if (!FindEncoder(L"image/jpeg", encoder) ||
      FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &raw_stream))) {
    return {};
  }
  const std::unique_ptr<IStream, StreamRelease> stream(raw_stream);
  Gdiplus::EncoderParameters parameters{};
  parameters.Count = 1;
  parameters.Parameter[0].Guid = Gdiplus::EncoderQuality;
  parameters.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
  parameters.Parameter[0].NumberOfValues = 1;
  // Save reads the quality through this pointer, so it points at the parameter, which lives until
  // Save returns.
  parameters.Parameter[0].Value = &quality;
  if (image.Save(stream.get(), &encoder, &parameters) != Gdiplus::Ok) return {};
  return StreamBytes(stream.get());
}

}  // namespace pagetap::demo
