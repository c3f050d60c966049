#include "ui/Contrast.h"

#include <cmath>

namespace {

// One sRGB channel's share of the light, as WCAG's relative luminance takes it.
double Linear(int channel) {
  const double value = channel / 255.0;
  return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

}  // namespace

bool BlackShowsOn(int red, int green, int blue) {
  const double luminance = 0.2126 * Linear(red) + 0.7152 * Linear(green) + 0.0722 * Linear(blue);
  return (luminance + 0.05) / 0.05 >= 3.0;
}
