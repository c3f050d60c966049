/*
 * Tries point sizes downward and takes the first whose measured window fits the work area.
 */
#include "ui/DialogFit.h"

#include "ui/DialogTemplate.h"

int FittingPointSize(PixelSize work_area, const std::function<PixelSize(int)>& window_at) {
  for (int size = kDialogPointSize; size > kSmallestDialogPointSize; --size) {
    const PixelSize window = window_at(size);
    if (window.m_width <= work_area.m_width && window.m_height <= work_area.m_height) return size;
  }
  // Returned unmeasured, fit or not.
  return kSmallestDialogPointSize;
}
