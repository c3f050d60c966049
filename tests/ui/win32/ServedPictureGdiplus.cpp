// The local video service's pictures on Windows: two flat halves in colours of the picture's
// own, encoded as JPEG with GDI+, padded so that sizes differ.

#include "demo/GdiplusImages.h"
#include "tests/ui/CatalogueService.h"

#include <string>

namespace pagetap::test {
namespace {

using demo::ColorOf;
using demo::HsvToRgb;

constexpr ULONG kJpegQuality = 95;

}  // namespace

ServedPicture MakePicture(int number) {
  ServedPicture picture{{}, HsvToRgb(number * 47, 200, 230), HsvToRgb(number * 47 + 160, 160, 120)};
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
    picture.m_bytes = demo::EncodeJpeg(image, kJpegQuality);
  }
  Gdiplus::GdiplusShutdown(token);
  // A JPEG ends at its end marker; readers leave what follows alone.
  picture.m_bytes.append(static_cast<std::size_t>(number % 7 * 1024 + number * 13 % 1000), '\0');
  return picture;
}

}  // namespace pagetap::test
