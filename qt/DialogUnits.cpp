/*
 * Converts dialog-template units to pixels from a font's measured base units, and picks a font
 * size at which the whole dialog window fits the work area. FittingDialogFont measures each
 * candidate point size through BaseUnitsOf and the two conversions, adds the frame, and lets
 * FittingPointSize choose among the sizes.
 */
#include "qt/DialogUnits.h"

#include "ui/DialogFit.h"

#include <QFontMetrics>
#include <QString>

namespace {

// a * b / c rounded to the nearest integer; the template holds no negative values.
int MulDiv(int a, int b, int c) { return (a * b + c / 2) / c; }

}  // namespace

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Dividing by 26 and then halving with +1 divides the 52-letter width by 52, rounding half up: a
  // 364-pixel run gives (14 + 1) / 2 = 7.
  return {(letters / 26 + 1) / 2, metrics.height()};
}

// With m_cx 7, 10 units become (70 + 2) / 4 = 18 pixels, 17.5 rounded up.
int DialogUnitsToPixelsX(int x, DialogBaseUnits units) { return MulDiv(x, units.m_cx, 4); }

int DialogUnitsToPixelsY(int y, DialogBaseUnits units) { return MulDiv(y, units.m_cy, 8); }

QRect MapDialogRect(const DialogRect& rect, DialogBaseUnits units) {
  return {DialogUnitsToPixelsX(rect.m_x, units), DialogUnitsToPixelsY(rect.m_y, units),
          DialogUnitsToPixelsX(rect.m_cx, units), DialogUnitsToPixelsY(rect.m_cy, units)};
}

QFont FittingDialogFont(QFont font, QSize work_area, QSize frame) {
  const auto window_at = [&font, frame](int point_size) {
    font.setPointSize(point_size);
    const DialogBaseUnits units = BaseUnitsOf(font);
    return PixelSize{DialogUnitsToPixelsX(kDialogWidth, units) + frame.width(),
                     DialogUnitsToPixelsY(kDialogHeight, units) + frame.height()};
  };
  font.setPointSize(FittingPointSize({work_area.width(), work_area.height()}, window_at));
  return font;
}
