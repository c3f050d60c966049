// The Qt face on a screen too small for the dialog at its own font: the window is laid out at a
// smaller font, in that font's dialog units, and lies whole inside the screen's work area.

#include "qt/DialogUnits.h"
#include "tests/ui/qt/QtDialog.h"
#include "ui/ControlIds.h"
#include "ui/DialogFit.h"
#include "ui/DialogTemplate.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The small screen of tests/ui/qt/offscreen-screens.json.
QScreen* SmallScreen() {
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen->name() == QStringLiteral("Small")) return screen;
  }
  return nullptr;
}

}  // namespace

TEST(QtDialogFit, ASmallScreenGetsTheWholeWindowAtASmallerFont) {
  QScreen* small = SmallScreen();
  ASSERT_NE(small, nullptr) << "the tests' offscreen screens are not configured";
  CQtDialog dialog;
  dialog.setScreen(small);
  ASSERT_TRUE(dialog.Create());
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

  EXPECT_LT(dialog.font().pointSize(), kDialogPointSize);
  EXPECT_GE(dialog.font().pointSize(), kSmallestDialogPointSize);
  EXPECT_TRUE(small->availableGeometry().contains(dialog.frameGeometry()))
      << "the frame, caption and close box are on the screen";
  const DialogBaseUnits units = BaseUnitsOf(dialog.font());
  EXPECT_EQ(dialog.size(), QSize(DialogUnitsToPixelsX(kDialogWidth, units),
                                 DialogUnitsToPixelsY(kDialogHeight, units)));
  EXPECT_EQ(dialog.GetDlgItem(IDC_PICTURE)->geometry(), MapDialogRect({357, 6, 344, 161}, units));
}
