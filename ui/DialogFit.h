#pragma once

// The dialog's font size on a small screen. The template's sizes are in dialog units, which
// grow with the dialog's font: where the window at kDialogPointSize would be larger than its
// screen's work area, it is laid out at the largest smaller size that fits, as if the template
// named that size.

#include <functional>

struct PixelSize {
  int m_width = 0;
  int m_height = 0;
};

// Below this the dialog's texts are too small to read: a window that does not fit even then is
// laid out at it and kept inside the work area from its top-left corner.
inline constexpr int kSmallestDialogPointSize = 5;

// The point size to lay the dialog out at, from kDialogPointSize down to
// kSmallestDialogPointSize. `window_at` gives the window's outer size in pixels, frame
// included, with the dialog font at a point size.
int FittingPointSize(PixelSize work_area, const std::function<PixelSize(int)>& window_at);
