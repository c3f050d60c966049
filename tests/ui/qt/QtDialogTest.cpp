// What only the Qt face of the dialog has: dialog units from a QFont, controls found by id, the
// window icon drawn from SVG, Qt's style metrics for the controls' texts, and a keyboard filter
// that sees every key event of the application.

#include "qt/Controls.h"
#include "qt/DialogUnits.h"
#include "tests/ui/DialogFixture.h"
#include "tests/ui/qt/QtDialog.h"
#include "ui/ControlIds.h"
#include "ui/DialogShared.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTreeWidget>

#include <cmath>
#include <vector>

namespace {

using pagetap::test::ShownDialog;
using pagetap::test::ShownQtDialog;

// Gives the same text as the driver's ShortText: a button's, single-line edit's or label's, and
// empty for the others.
QString Text(QWidget* widget) {
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* line = qobject_cast<QLineEdit*>(widget)) return line->text();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  return {};
}

// Only direct children of the dialog with a nonzero ControlId count.
std::vector<QWidget*> Controls(CQtDialog& dialog) {
  std::vector<QWidget*> controls;
  for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (ControlId(child) != 0) controls.push_back(child);
  }
  return controls;
}

}  // namespace

TEST(DialogUnits, ConvertEachValueWithTheFontsBaseUnitsRoundingToNearest) {
  // The familiar 8 point dialog font: 6 by 13 pixels.
  const DialogBaseUnits shell{6, 13};
  // Horizontal values scale by cx / 4 and vertical ones by cy / 8, rounded to nearest. For
  // example, 73 * 6 / 4 = 109.5 gives 110, 139 * 13 / 8 = 225.875 gives 226, and 14 * 13 / 8 =
  // 22.75 gives 23.
  EXPECT_EQ(MapDialogRect({73, 139, 40, 14}, shell), QRect(110, 226, 60, 23));
  EXPECT_EQ(MapDialogRect({357, 6, 344, 161}, shell), QRect(536, 10, 516, 262));
  // 707 * 6 / 4 = 1060.5, so an exact half rounds up, to 1061.
  EXPECT_EQ(DialogUnitsToPixelsX(707, shell), 1061);
  EXPECT_EQ(DialogUnitsToPixelsY(315, shell), 512);
  const DialogBaseUnits wide{7, 14};
  // 217 * 7 / 4 = 379.75 gives 380, 2 * 14 / 8 = 3.5 gives 4, and 307 * 14 / 8 = 537.25 gives 537.
  EXPECT_EQ(MapDialogRect({217, 2, 136, 307}, wide), QRect(380, 4, 238, 537));

  for (const QFont& font : {QApplication::font(), QFont(QStringLiteral("DejaVu Sans"), 12)}) {
    const QFontMetrics metrics(font);
    const DialogBaseUnits units = BaseUnitsOf(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The width unit is the average advance of the 52 letters, rounded. The height unit is the
    // font's full line height.
    EXPECT_EQ(units.m_cx, std::lround(letters / 52.0));
    EXPECT_EQ(units.m_cy, metrics.height());
  }
}

TEST_F(ShownQtDialog, GetDlgItemFindsTheFirstControlMadeWithAnId) {
  const std::vector<QWidget*> controls = Controls(m_dialog);
  // Several controls share IDC_STATIC. The one at index 5 is the first of them made, and
  // GetDlgItem must return it and not a later one.
  ASSERT_EQ(controls.size(), 25u);
  EXPECT_EQ(m_dialog.GetDlgItem(IDC_STATIC), controls[5]);
  EXPECT_EQ(m_dialog.GetDlgItem(4242), nullptr);
}

TEST_F(ShownQtDialog, TheWindowIconComesAtEverySize) {
  const QIcon window_icon = WindowIcon();
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    // Each requested size must come back exactly, not merely the nearest size the icon holds.
    const QPixmap icon = window_icon.pixmap(size, size);
    ASSERT_FALSE(icon.isNull()) << size;
    EXPECT_EQ(icon.size(), QSize(size, size));
  }
}

// Saves dialog.png beside the test program, and checks that no text is cut off.
TEST_F(ShownQtDialog, ScreenshotShowsEveryTextWhole) {
  const QDir folder(QStringLiteral(PAGETAP_SCREENSHOT_DIR));
  ASSERT_TRUE(m_dialog.grab().save(folder.filePath("dialog.png")));
  ASSERT_TRUE(WindowIcon().pixmap(64, 64).save(folder.filePath("icon.png")));

  // Access key marks are removed before measuring. Controls without text are skipped, so only
  // buttons, check boxes, labels and non-empty line edits reach the checks.
  for (QWidget* control : Controls(m_dialog)) {
    const QFontMetrics metrics = control->fontMetrics();
    const QString text = Text(control).remove('&');
    if (text.isEmpty()) continue;
    SCOPED_TRACE(text.toStdString());
    QStyleOptionButton option;
    option.initFrom(control);
    option.text = text;
    QRect room;
    if (qobject_cast<QCheckBox*>(control)) {
      room = control->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, control);
    } else if (qobject_cast<QPushButton*>(control)) {
      room = control->style()->subElementRect(QStyle::SE_PushButtonContents, &option, control);
    } else {
      room = qobject_cast<QLabel*>(control)->contentsRect();
    }
    EXPECT_GE(room.width(), metrics.horizontalAdvance(text));
    EXPECT_GE(room.height(), metrics.height());
  }

  auto* list = qobject_cast<QTreeWidget*>(m_dialog.GetDlgItem(IDC_LIST));
  for (int column = 0; column < list->columnCount(); ++column) {
    const QString caption = list->headerItem()->text(column).trimmed();
    // The header margin applies on both sides of the caption, hence the factor of 2.
    const int margins = 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list);
    EXPECT_GE(list->header()->sectionSize(column),
              list->header()->fontMetrics().horizontalAdvance(caption) + margins);
  }
}

// Return and Escape sent to another top-level window must neither click OK nor close the dialog.
TEST_F(ShownQtDialog, KeysOutsideTheDialogAreLeftAlone) {
  QWidget other;
  other.show();
  QSignalSpy return_list(Item<QPushButton>(IDOK), &QAbstractButton::clicked);
  QTest::keyClick(&other, Qt::Key_Return);
  QTest::keyClick(&other, Qt::Key_Escape);
  EXPECT_EQ(return_list.count(), 0);
  EXPECT_TRUE(m_dialog.isVisible());
}

// Qt sends a held-down key's repeats as releases too, each followed by another press.
TEST_F(ShownDialog, HeldDownRepeatsOfUpOrDownAskForNoDetails) {
  UserList* catalogue = CMainDlgProbe::Catalogue(Driver().Dialog());
  ASSERT_NE(catalogue, nullptr);
  for (int user = 0; user < 2; ++user) pagetap::test::AddUser(*catalogue, {1});
  Driver().Press(IDOK);
  Driver().ClickRow(0);
  ASSERT_EQ(Driver().Caption(), u"video_desc of user 0");

  auto* list = qobject_cast<QTreeWidget*>(pagetap::test::QtDialogOf(Driver()).GetDlgItem(IDC_LIST));
  list->setFocus();
  list->setCurrentItem(list->topLevelItem(1));
  // The last argument marks the release as an autorepeat. The current row moves to 1, but this
  // release must not ask for row 1's details.
  QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(list, &repeat);
  EXPECT_EQ(Driver().Caption(), u"video_desc of user 0");

  // An ordinary release ends the hold, and the details follow the current row.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
  QApplication::sendEvent(list, &release);
  EXPECT_EQ(Driver().Caption(), u"video_desc of user 1") << "the key's last release asks";
}
