/*
 * Draws the screenshot picture with GDI+. MakePicture starts GDI+ once, paints three frames side
 * by side into one bitmap, each drawn by DrawFrame in its own coordinates through a translation
 * and a clip, separates them with lines and encodes the bitmap as JPEG. Every colour, size and
 * position comes from the video number, and a strip along each frame's foot shows the number's low
 * 16 bits as black (1) and white (0) cells.
 */
#include "demo/GdiplusImages.h"
#include "demo/Pictures.h"

#include <string>

namespace pagetap::demo {
namespace {

constexpr ULONG kJpegQuality = 85;
// Each cell is 160 / 16 = 10 pixels wide and 6 tall, so the strip spans the whole frame width.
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

Gdiplus::Color Shade(int hue, int saturation, int value) {
  return ColorOf(HsvToRgb(hue, saturation, value));
}

void Fill(Gdiplus::Graphics& graphics, const Gdiplus::Color& color, int x, int y, int width,
          int height) {
  const Gdiplus::SolidBrush brush(color);
  graphics.FillRectangle(&brush, x, y, width, height);
}

// One frame: sky, ground, a house, and a ball that moves from frame to frame.
void DrawFrame(Gdiplus::Graphics& graphics, int number, int frame) {
  // Number 5 gives hue 235 and ground 75; a house 25 wide, 18 high, at x 10 + 65 % 115 = 75; a
  // ball of radius 13 stepping 40, at x 19, 59 and 99, lifted 22 in the middle frame; black cells
  // 0 and 2.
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

}  // namespace

std::string MakePicture(int number) {
  if (!StartGdiplus()) return {};
  Gdiplus::Bitmap image(kFrames * kFrameWidth, kFrameHeight, PixelFormat32bppRGB);
  {
    // The Graphics ends at the closing brace, before the bitmap is encoded.
    Gdiplus::Graphics graphics(&image);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    for (int frame = 0; frame < kFrames; ++frame) {
      graphics.TranslateTransform(static_cast<Gdiplus::REAL>(frame * kFrameWidth), 0);
      graphics.SetClip(Gdiplus::Rect(0, 0, kFrameWidth, kFrameHeight));
      DrawFrame(graphics, number, frame);
      // Without both resets the translations would add up: the third frame would start at 160 +
      // 320 rather than 320.
      graphics.ResetClip();
      graphics.ResetTransform();
    }
    const Gdiplus::Pen line(Gdiplus::Color(0, 0, 0), 2);
    for (int frame = 1; frame < kFrames; ++frame) {
      graphics.DrawLine(&line, frame * kFrameWidth, 0, frame * kFrameWidth, kFrameHeight);
    }
  }

  return EncodeJpeg(image, kJpegQuality);
}

}  // namespace pagetap::demo
