#pragma once

// The Qt face of the main dialog in tests: the dialog made and shown for Qt-only tests, the
// list view as a mouse drives it, and the program's loop with the dialog Run builds. The
// driver (QtDialogDriver.cpp) uses the same means.

#include "app/Run.h"
#include "qt/CQtDialog.h"
#include "tests/ui/DialogDriver.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <Qt>
#include <gtest/gtest.h>

#include <functional>

namespace pagetap::test {

// The Qt dialog behind a driver.
inline CQtDialog& QtDialogOf(DialogDriver& driver) {
  return dynamic_cast<CQtDialog&>(driver.Face());
}

class ShownQtDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_dialog.Create());
    m_dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));
  }

  template <class Control>
  Control* Item(int id) {
    auto* control = qobject_cast<Control*>(m_dialog.GetDlgItem(id));
    EXPECT_NE(control, nullptr) << "control " << id;
    return control;
  }

  // The window's icon, which follows the first paint.
  QIcon WindowIcon() {
    EXPECT_TRUE(QTest::qWaitFor([this] { return !m_dialog.windowIcon().isNull(); }));
    return m_dialog.windowIcon();
  }

  CQtDialog m_dialog;
};

// The list view as a person drives it. A row is scrolled into view before it is clicked.
inline QPoint RowCentre(QTreeWidget& list, int row) {
  QTreeWidgetItem* item = list.topLevelItem(row);
  list.scrollToItem(item);
  return list.visualItemRect(item).center();
}

inline void ClickRow(QTreeWidget& list, int row, Qt::KeyboardModifiers modifiers = {}) {
  QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, RowCentre(list, row));
}

// As a mouse does it: press, release, the double-click's press, release.
inline void DoubleClickRow(QTreeWidget& list, int row) {
  const QPoint centre = RowCentre(list, row);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centre);
  QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, centre);
}

// The tooltip the mouse resting on a cell brings up; empty when it brings none.
inline QString CellToolTip(QTreeWidget& list, int row, int column) {
  QTreeWidgetItem* item = list.topLevelItem(row);
  list.scrollToItem(item);
  const QPoint centre = list.visualRect(list.indexFromItem(item, column)).center();
  QHelpEvent event(QEvent::ToolTip, centre, list.viewport()->mapToGlobal(centre));
  QCoreApplication::sendEvent(list.viewport(), &event);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The dialog Run built; null before it is built and once it is gone.
inline CQtDialog* FindDialog() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<CQtDialog*>(window)) return dialog;
  }
  return nullptr;
}

// Runs the program's loop; `inside` runs once the loop is up, with the shown dialog.
inline int RunWith(Qt::WindowStates show, const std::function<void(CQtDialog&)>& inside) {
  QTimer::singleShot(0, [&inside] {
    CQtDialog* dialog = FindDialog();
    ASSERT_NE(dialog, nullptr);
    inside(*dialog);
  });
  const int exit_code = Run(show);
  EXPECT_EQ(FindDialog(), nullptr) << "the dialog is gone when Run returns";
  return exit_code;
}

}  // namespace pagetap::test
