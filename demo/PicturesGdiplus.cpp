#include "demo/Pictures.h"

#include <windows.h>
// GDI+'s header needs the whole of <windows.h> before it: under WIN32_LEAN_AND_MEAN it fails.
#include <gdiplus.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace pagetap::demo {
namespace {

constexpr ULONG kJpegQuality = 85;
constexpr int kNumberBits = 16;  // the strip along each frame's foot that spells the number

// GDI+ is started once for the process and left running: pictures are made on the service's
// threads until the process ends.
bool StartGdiplus() {
  static const bool started = [] {
    ULONG_PTR token = 0;
    const Gdiplus::GdiplusStartupInput input;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  return started;
}

// Hue in degrees, saturation and value 0-255, as the Qt build draws them.
Gdiplus::Color Shade(int hue, int saturation, int value) {
  const double h = (hue % 360) / 60.0;
  const double s = saturation / 255.0;
  const double v = value / 255.0;
  const int sector = static_cast<int>(h);
  const double f = h - sector;
  const double p = v * (1 - s);
  const double q = v * (1 - s * f);
  const double t = v * (1 - s * (1 - f));
  const double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
  const auto byte = [](double part) { return static_cast<BYTE>(std::lround(part * 255)); };
  const double* chosen = rgb[sector % 6];
  return Gdiplus::Color(byte(chosen[0]), byte(chosen[1]), byte(chosen[2]));
}

void Fill(Gdiplus::Graphics& graphics, const Gdiplus::Color& color, int x, int y, int width,
          int height) {
  const Gdiplus::SolidBrush brush(color);
  graphics.FillRectangle(&brush, x, y, width, height);
}

// One frame: sky, ground, a house, and a ball that moves from frame to frame.
void DrawFrame(Gdiplus::Graphics& graphics, int number, int frame) {
  const int hue = number * 47;
  const int ground = 70 + number % 25;
  Fill(graphics, Shade(hue, 70, 235), 0, 0, kFrameWidth, ground);
  Fill(graphics, Shade(hue + 140, 150, 140), 0, ground, kFrameWidth, kFrameHeight - ground);

  const int house_width = 24 + (number / 3) % 30;
  const int house_height = 18 + (number / 7) % 30;
  const int house_x = 10 + (number * 13) % (kFrameWidth - house_width - 20);
  Fill(graphics, Shade(hue + 60, 120, 180), house_x, ground - house_height, house_width,
       house_height);

  const int radius = 8 + number % 12;
  const int step = 35 + number % 20;
  const auto x = static_cast<Gdiplus::REAL>(radius + 6 + frame * step);
  const auto y = static_cast<Gdiplus::REAL>(ground - radius - (frame == 1 ? 22 : 2));
  const auto r = static_cast<Gdiplus::REAL>(radius);
  const Gdiplus::SolidBrush ball(Shade(hue + 220, 200, 250));
  graphics.FillEllipse(&ball, x - r, y - r, 2 * r, 2 * r);

  const int cell = kFrameWidth / kNumberBits;
  const Gdiplus::Color black(0, 0, 0);
  const Gdiplus::Color white(255, 255, 255);
  for (int bit = 0; bit < kNumberBits; ++bit) {
    Fill(graphics, (number >> bit) & 1 ? black : white, bit * cell, kFrameHeight - 6, cell, 6);
  }
}

bool JpegEncoder(CLSID& encoder) {
  UINT count = 0;
  UINT bytes = 0;
  if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0) return false;
  std::vector<unsigned char> storage(bytes);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(storage.data());
  if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok) return false;
  for (UINT i = 0; i < count; ++i) {
    if (std::wstring(codecs[i].MimeType) == L"image/jpeg") {
      encoder = codecs[i].Clsid;
      return true;
    }
  }
  return false;
}

struct StreamRelease {
  void operator()(IStream* stream) const { stream->Release(); }
};

// The bytes a stream on global memory holds.
std::string StreamBytes(IStream* stream) {
  HGLOBAL memory = nullptr;
  if (FAILED(GetHGlobalFromStream(stream, &memory))) return {};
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

std::string MakePicture(int number) {
  CLSID encoder{};
  if (!StartGdiplus() || !JpegEncoder(encoder)) return {};
  Gdiplus::Bitmap image(kFrames * kFrameWidth, kFrameHeight, PixelFormat32bppRGB);
  {
    Gdiplus::Graphics graphics(&image);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    for (int frame = 0; frame < kFrames; ++frame) {
      graphics.TranslateTransform(static_cast<Gdiplus::REAL>(frame * kFrameWidth), 0);
      graphics.SetClip(Gdiplus::Rect(0, 0, kFrameWidth, kFrameHeight));
      DrawFrame(graphics, number, frame);
      graphics.ResetClip();
      graphics.ResetTransform();
    }
    const Gdiplus::Pen line(Gdiplus::Color(0, 0, 0), 2);
    for (int frame = 1; frame < kFrames; ++frame) {
      graphics.DrawLine(&line, frame * kFrameWidth, 0, frame * kFrameWidth, kFrameHeight);
    }
  }

  IStream* raw_stream = nullptr;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &raw_stream))) return {};
  const std::unique_ptr<IStream, StreamRelease> stream(raw_stream);
  ULONG quality = kJpegQuality;
  Gdiplus::EncoderParameters parameters{};
  parameters.Count = 1;
  parameters.Parameter[0].Guid = Gdiplus::EncoderQuality;
  parameters.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
  parameters.Parameter[0].NumberOfValues = 1;
  parameters.Parameter[0].Value = &quality;
  if (image.Save(stream.get(), &encoder, &parameters) != Gdiplus::Ok) return {};
  return StreamBytes(stream.get());
}

}  // namespace pagetap::demo
