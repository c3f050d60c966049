#pragma once

// What the Windows build's picture makers share: the demo service's screenshots and the window
// tests' own pictures and screenshots. GDI+ must have been started.

#include <windows.h>
// GDI+'s header needs the whole of <windows.h> before it: under WIN32_LEAN_AND_MEAN it fails.
#include <gdiplus.h>

#include <cstdint>
#include <string>

namespace pagetap::demo {

// Hue in degrees, saturation and value 0-255, as Qt's HSV colours, as 0xRRGGBB.
std::uint32_t HsvToRgb(int hue, int saturation, int value);
Gdiplus::Color ColorOf(std::uint32_t rgb);

// The encoder for a MIME type ("image/jpeg", "image/png"); false when GDI+ has none.
bool FindEncoder(const wchar_t* mime_type, CLSID& encoder);

// The image as a JPEG file of that quality (0-100); empty when it could not be encoded.
std::string EncodeJpeg(Gdiplus::Image& image, ULONG quality);

}  // namespace pagetap::demo
