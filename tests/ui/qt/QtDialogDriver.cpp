// The dialog driver on the Qt face: QTest's mouse and keys on the controls CQtDialog made, the
// widgets' own state read back, grab() for pixels and the application's clipboard.

#include "qt/CFileObjLooker.h"
#include "qt/CMultiLineEdit.h"
#include "qt/Controls.h"
#include "qt/DialogUnits.h"
#include "qt/WideText.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/qt/DebugCapture.h"
#include "tests/ui/qt/QtDialog.h"
#include "ui/ControlIds.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace pagetap::test {
namespace {

// Maps each of the driver's Key values to its Qt key code, one case per value; a value with no
// case ends at Qt::Key_unknown.
Qt::Key QtKey(Key key) {
  switch (key) {
    case Key::Return:
      return Qt::Key_Return;
    case Key::Enter:
      return Qt::Key_Enter;
    case Key::Escape:
      return Qt::Key_Escape;
    case Key::Tab:
      return Qt::Key_Tab;
    case Key::Up:
      return Qt::Key_Up;
    case Key::Down:
      return Qt::Key_Down;
    case Key::Right:
      return Qt::Key_Right;
    case Key::Home:
      return Qt::Key_Home;
    case Key::End:
      return Qt::Key_End;
    case Key::PageDown:
      return Qt::Key_PageDown;
    case Key::F:
      return Qt::Key_F;
    case Key::V:
      return Qt::Key_V;
    case Key::F3:
      return Qt::Key_F3;
  }
  return Qt::Key_unknown;
}

// Tries the control classes in turn and takes the first that matches. A widget matching none of
// them is expected to be a label: anything else records a test failure but is still reported as
// Label.
ControlKind KindOf(QWidget* control) {
  if (qobject_cast<QCheckBox*>(control)) return ControlKind::CheckBox;
  if (qobject_cast<QPushButton*>(control)) return ControlKind::PushButton;
  if (qobject_cast<QLineEdit*>(control)) return ControlKind::LineEdit;
  if (qobject_cast<QPlainTextEdit*>(control)) return ControlKind::TextBox;
  if (qobject_cast<QTreeWidget*>(control)) return ControlKind::ListView;
  if (qobject_cast<CFileObjLooker*>(control)) return ControlKind::Picture;
  EXPECT_NE(qobject_cast<QLabel*>(control), nullptr) << "control " << ControlId(control);
  return ControlKind::Label;
}

// A button's, label's or single-line edit's text; empty for the others.
QString ShortText(QWidget* control) {
  // QAbstractButton covers the check boxes as well as the push buttons.
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
  if (auto* line = qobject_cast<QLineEdit*>(control)) return line->text();
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  return {};
}

// Keeps Qt's width and height rather than right() and bottom(), which QRect gives as one less than
// x + width and y + height.
PixelRect ToPixelRect(const QRect& rect) {
  return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// Implements DialogDriver by acting directly on the widgets of one CQtDialog. m_dialog refers
// either to the dialog held in m_owned or to one that must outlive the driver.
class QtDialogDriver : public DialogDriver {
 public:
  // Drives a dialog it owns, or one that somebody else made (Run's).
  explicit QtDialogDriver(std::unique_ptr<CQtDialog> owned)
      : m_owned(std::move(owned)), m_dialog(*m_owned) {}
  // Leaves m_owned empty; RunProgram uses this form, and its driver lives only while its callback
  // runs.
  explicit QtDialogDriver(CQtDialog& dialog) : m_dialog(dialog) {}

  // Dialog gives the shared behaviour, while Face gives the Qt widget itself, which QtDialogOf
  // casts back to CQtDialog.
  CMainDlg& Dialog() override { return m_dialog.Behaviour(); }
  CDialogFace& Face() override { return m_dialog; }

  // QTest clicks at the control's centre when no position is given.
  void Press(int id) override { QTest::mouseClick(Control(id), Qt::LeftButton); }

  // Gives the control focus before the keys go to it, so typing starts from the state a person's
  // typing would.
  void Type(int id, std::u16string_view text) override {
    Focus(id);
    QTest::keyClicks(Control(id), ToQString(text));
  }

  // Puts text in directly, with no key events. CMultiLineEdit is checked first and set through its
  // own SetText. Any other kind records a failure and changes nothing.
  void SetText(int id, std::u16string_view text) override {
    QWidget* control = Control(id);
    if (auto* box = qobject_cast<CMultiLineEdit*>(control)) {
      box->SetText(std::u16string(text));
    } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
      line->setText(ToQString(text));
    } else {
      ADD_FAILURE() << "control " << id << " is no edit";
    }
  }

  void Focus(int id) override { Control(id)->setFocus(Qt::OtherFocusReason); }

  // Only the kControl and kShift bits are read; any other bits in modifiers are ignored.
  void PressKey(int id, Key key, unsigned modifiers) override {
    Focus(id);
    Qt::KeyboardModifiers held;
    if (modifiers & kControl) held |= Qt::ControlModifier;
    if (modifiers & kShift) held |= Qt::ShiftModifier;
    QTest::keyClick(Control(id), QtKey(key), held);
  }

  void Close() override { m_dialog.close(); }

  // Only direct children of the dialog with a nonzero ControlId are listed. Each entry holds its
  // geometry relative to the dialog and its visible and enabled flags.
  std::vector<ControlInfo> Controls() override {
    std::vector<ControlInfo> controls;
    for (QWidget* child : m_dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      const int id = ControlId(child);
      if (id == 0) continue;
      controls.push_back({id, KindOf(child), ShortText(child).toStdU16String(),
                          ToPixelRect(child->geometry()), child->isVisible(), child->isEnabled()});
    }
    return controls;
  }

  // The result box is read through its own Text, with CR LF line breaks. The list and picture have
  // no short text, so they give an empty string.
  std::u16string Text(int id) override {
    QWidget* control = Control(id);
    if (auto* box = qobject_cast<CMultiLineEdit*>(control)) return box->Text().toStdU16String();
    return ShortText(control).toStdU16String();
  }

  bool IsEnabled(int id) override { return Control(id)->isEnabled(); }

  // A partly checked box counts as unchecked. A control that is not a check box records a failure
  // and gives false.
  bool IsChecked(int id) override {
    auto* check = qobject_cast<QCheckBox*>(Control(id));
    EXPECT_NE(check, nullptr) << "control " << id << " is no check box";
    return check != nullptr && check->checkState() == Qt::Checked;
  }

  // The control that has the window's focus, or that holds the widget that has it.
  int FocusedId() override {
    // Walks up from the focus widget to the ancestor that is a direct child of the dialog. This
    // gives 0 when nothing has focus or when the dialog itself has it.
    for (QWidget* widget = m_dialog.focusWidget(); widget != nullptr && widget != &m_dialog;
         widget = widget->parentWidget()) {
      if (widget->parentWidget() == &m_dialog) return ControlId(widget);
    }
    return 0;
  }

  std::u16string Caption() override { return m_dialog.windowTitle().toStdU16String(); }
  bool ControlsOutliveTheWindow() override { return true; }
  // 1 << 20, that is 1,048,576 bytes.
  std::size_t LongLineBytes() override { return std::size_t{1} << 20; }

  // A minimized dialog is still visible to Qt, so it is ruled out separately.
  bool IsShown() override { return m_dialog.isVisible() && !m_dialog.isMinimized(); }

  DialogFrame Frame() override {
    const Qt::WindowFlags flags = m_dialog.windowFlags();
    // The dialog counts as resizable only when its minimum and maximum sizes differ; a fixed size
    // makes them equal.
    return {m_dialog.width(), m_dialog.height(), m_dialog.minimumSize() != m_dialog.maximumSize(),
            flags.testFlag(Qt::WindowMinimizeButtonHint),
            flags.testFlag(Qt::WindowMaximizeButtonHint)};
  }

  PixelRect MapDialogRect(const DialogRect& rect) override {
    // The global ::MapDialogRect is named in full because the member of the same name hides it. It
    // uses the dialog's current font, which may have been reduced to fit a small screen.
    return ToPixelRect(::MapDialogRect(rect, BaseUnitsOf(m_dialog.font())));
  }

  // from and to are offsets into the box's text with CR LF line breaks. The anchor goes at from
  // and the caret at to, so to < from makes a backward selection.
  void SelectResult(int from, int to) override {
    CMultiLineEdit& box = Result();
    QTextCursor selection(box.document());
    selection.setPosition(DocumentPosition(from));
    selection.setPosition(DocumentPosition(to), QTextCursor::KeepAnchor);
    box.setTextCursor(selection);
  }

  bool ResultHasSelection() override { return Result().textCursor().hasSelection(); }

  bool ResultCaretAtEnd() override {
    CMultiLineEdit& box = Result();
    // QTextDocument's characterCount includes the final paragraph separator, so the last caret
    // position is one less than it.
    return box.textCursor().position() == box.document()->characterCount() - 1;
  }

  bool ResultCanUndo() override { return Result().document()->isUndoAvailable(); }
  bool ResultAppending() override { return Result().Appending(); }

  std::vector<std::u16string> ListHeaders() override {
    std::vector<std::u16string> headers;
    QTreeWidget& list = List();
    for (int column = 0; column < list.columnCount(); ++column) {
      headers.push_back(list.headerItem()->text(column).toStdU16String());
    }
    return headers;
  }

  // Column and string widths are both in pixels, so tests can compare them.
  int ListColumnWidth(int column) override { return List().header()->sectionSize(column); }

  int ListStringWidth(std::u16string_view text) override {
    return List().fontMetrics().horizontalAdvance(ToQString(text));
  }

  int ListRowCount() override { return List().topLevelItemCount(); }

  std::u16string ListCell(int row, int column) override {
    QTreeWidgetItem* item = List().topLevelItem(row);
    EXPECT_NE(item, nullptr) << "row " << row;
    // A missing row records a failure and reads as an empty cell.
    return item == nullptr ? std::u16string() : item->text(column).toStdU16String();
  }

  std::vector<int> SelectedRows() override {
    std::vector<int> rows;
    QTreeWidget& list = List();
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
      // Rows are collected in ascending order, whatever order they were selected in.
      if (list.topLevelItem(row)->isSelected()) rows.push_back(row);
    }
    return rows;
  }

  void ClickRow(int row, bool control_held) override {
    pagetap::test::ClickRow(List(), row, control_held ? Qt::ControlModifier : Qt::NoModifier);
  }

  void DoubleClickRow(int row) override { pagetap::test::DoubleClickRow(List(), row); }

  // Clicks 10 pixels below the last row, once that row is scrolled into view; with no rows it
  // clicks at y = 10. For example, a last row ending at y 87 gives a click at y 97. The assert
  // fails when that point falls outside the viewport, because then there is no empty area below
  // the rows to click.
  void ClickBelowRows() override {
    QTreeWidget& list = List();
    int below = 10;
    if (const int rows = list.topLevelItemCount(); rows > 0) {
      QTreeWidgetItem* last = list.topLevelItem(rows - 1);
      list.scrollToItem(last);
      below = list.visualItemRect(last).bottom() + 10;
    }
    ASSERT_LT(below, list.viewport()->height()) << "the rows fill the list";
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(10, below));
  }

  std::vector<std::u16string> ResultMenuTexts() override {
    std::vector<std::u16string> texts;
    // The menu is built fresh on each call and deleted on return.
    const std::unique_ptr<QMenu> menu(m_dialog.ResultContextMenu());
    // A separator is listed as "-". Entries of a submenu become "Parent/Entry", one level deep,
    // and the submenu's own action is not listed.
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) {
        texts.push_back(u"-");
      } else if (QMenu* submenu = action->menu()) {
        for (QAction* entry : submenu->actions()) {
          texts.push_back(EntryText(*action) + u"/" + EntryText(*entry));
        }
      } else {
        texts.push_back(EntryText(*action));
      }
    }
    return texts;
  }

  // Names entries exactly as ResultMenuTexts does. EntryText brackets a disabled entry, so asking
  // for its plain name never matches it. If two entries share a name, the last one wins. trigger()
  // runs the action without the menu ever being shown.
  void ChooseResultMenu(std::u16string_view entry) override {
    const std::unique_ptr<QMenu> menu(m_dialog.ResultContextMenu());
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
      if (QMenu* submenu = action->menu()) {
        for (QAction* inner : submenu->actions()) {
          if (EntryText(*action) + u"/" + EntryText(*inner) == entry) chosen = inner;
        }
      } else if (!action->isSeparator() && EntryText(*action) == entry) {
        chosen = action;
      }
    }
    ASSERT_NE(chosen, nullptr) << "no enabled entry " << ToQString(entry).toStdString();
    chosen->trigger();
  }

  // Its lines as CR LF, as the box's are.
  std::u16string ResultToolTip() override {
    // The tooltip holds LF line breaks; each becomes CR LF to match the box's text.
    return Result().toolTip().replace(u'\n', QStringLiteral("\r\n")).toStdU16String();
  }

  // A timer on the UI thread looks for the question once it is up, in its own loop.
  void AnswerNextQuestion(std::u16string answer) override {
    // The timer is parented to the dialog, so it goes with the dialog if no question ever comes.
    // It polls every 5 ms.
    auto* timer = new QTimer(&m_dialog);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer = ToQString(answer)] {
      QWidget* modal = QApplication::activeModalWidget();
      auto* input = qobject_cast<QInputDialog*>(modal);
      auto* file = qobject_cast<QFileDialog*>(modal);
      // No question is up yet, so the timer tries again on its next tick.
      if (input == nullptr && file == nullptr) return;
      timer->deleteLater();
      // Stopping the timer gives one answer per call, even though deleteLater only takes effect
      // later.
      timer->stop();
      // An empty answer closes the question without giving it any value.
      if (answer.isEmpty()) {
        modal->close();
      } else if (input != nullptr) {
        input->setTextValue(answer);
        input->accept();
      } else {
        // As typed into the file name box: the dialog's own directory does not matter then.
        auto* name = file->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name != nullptr) name->setText(answer);
        static_cast<QDialog*>(file)->accept();  // QFileDialog hides its own accept
      }
    });
    timer->start();
  }

  // Failed is reported as the empty state, since the control draws its fill and diagonal then.
  // None is reported as Nothing.
  PictureShown Picture() override {
    switch (PictureControl().State()) {
      case PictureState::Loaded:
        return PictureShown::Picture;
      case PictureState::Failed:
        return PictureShown::EmptyState;
      case PictureState::None:
        break;
    }
    return PictureShown::Nothing;
  }

  Pixels PicturePixels() override {
    // The grab shows what is painted now, including a picture still decoding in the background
    // that the control has not yet replaced.
    const QImage shown = PictureControl().grab().toImage().convertToFormat(QImage::Format_RGB32);
    Pixels pixels{shown.width(), shown.height(), {}};
    // The size is computed in std::size_t, so a large control cannot overflow int.
    pixels.m_rgb.reserve(static_cast<std::size_t>(shown.width()) *
                         static_cast<std::size_t>(shown.height()));
    for (int y = 0; y < shown.height(); ++y) {
      // Masking off the alpha byte leaves each value as 0xRRGGBB, in rows from top to bottom.
      for (int x = 0; x < shown.width(); ++x) pixels.m_rgb.push_back(shown.pixel(x, y) & 0xFFFFFF);
    }
    return pixels;
  }

  void SetClipboardText(std::u16string_view text) override {
    QGuiApplication::clipboard()->setText(ToQString(text));
  }

  void SetClipboardPicture() override {
    // The clipboard takes ownership of the QMimeData. The data carries an image and no text.
    auto* picture = new QMimeData;
    picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QGuiApplication::clipboard()->setMimeData(picture);
  }

  void ClearClipboard() override { QGuiApplication::clipboard()->clear(); }

  std::u16string ClipboardText() override {
    return QGuiApplication::clipboard()->text().toStdU16String();
  }

  std::vector<std::u16string> DebugOutput() override { return m_debug_output.Texts(); }

  // DeliverNotices only dispatches events already posted. ProcessEvents handles whatever is
  // pending once, without waiting for more.
  void DeliverNotices() override { QCoreApplication::sendPostedEvents(); }
  void ProcessEvents() override { QCoreApplication::processEvents(); }

  bool WaitFor(const std::function<bool()>& done, int limit_ms) override {
    // qWaitFor keeps processing events while it polls done, and returns done's last result.
    return QTest::qWaitFor(done, limit_ms);
  }

  void SaveScreenshot(const std::string& name) override {
    const QDir folder(QStringLiteral(PAGETAP_SCREENSHOT_DIR));
    // The file goes into the folder the build names in PAGETAP_SCREENSHOT_DIR.
    EXPECT_TRUE(m_dialog.grab().save(folder.filePath(QString::fromStdString(name)))) << name;
  }

  // frameGeometry includes the window frame and caption. availableGeometry leaves out what the
  // desktop reserves.
  PixelRect WindowRect() override { return ToPixelRect(m_dialog.frameGeometry()); }
  PixelRect WorkArea() override { return ToPixelRect(m_dialog.screen()->availableGeometry()); }

  std::u16string AccessibleName(int id) override {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Control(id));
    // A control with no accessible interface has no name and gives an empty string.
    if (accessible == nullptr) return {};
    return accessible->text(QAccessible::Name).toStdU16String();
  }

 private:
  // Aborts instead of returning null, because every caller dereferences the result. ADD_FAILURE
  // records why before the process ends.
  QWidget* Control(int id) {
    QWidget* control = m_dialog.GetDlgItem(id);
    if (control == nullptr) {
      ADD_FAILURE() << "no control " << id;
      std::abort();
    }
    return control;
  }

  // Same rule as Control: a control of another class records a failure and aborts the process.
  template <class Widget>
  Widget& ControlOf(int id) {
    auto* control = qobject_cast<Widget*>(Control(id));
    if (control == nullptr) {
      ADD_FAILURE() << "control " << id << " is not of the kind asked for";
      std::abort();
    }
    return *control;
  }

  CMultiLineEdit& Result() { return ControlOf<CMultiLineEdit>(IDC_RESULT); }
  QTreeWidget& List() { return ControlOf<QTreeWidget>(IDC_LIST); }
  CFileObjLooker& PictureControl() { return ControlOf<CFileObjLooker>(IDC_PICTURE); }

  // An entry's text as a person reads it: no access key mark, no shortcut, disabled in brackets.
  static std::u16string EntryText(const QAction& action) {
    // Takes the text before the tab that introduces the shortcut, then removes the access key
    // marks. For example, "&Copy\tCtrl+C" gives "Copy", or "[Copy]" when the entry is disabled.
    QString text = action.text().section(u'\t', 0, 0);
    text.remove(u'&');
    if (!action.isEnabled()) text = u'[' + text + u']';
    return text.toStdU16String();
  }

  // Where `offset`, in UTF-16 units of the box's text with CR LF line breaks, falls in the
  // document, whose blocks stand for the line breaks and for the box's own cuts of long lines.
  int DocumentPosition(int offset) {
    CMultiLineEdit& box = Result();
    const QString text = box.Text();
    const QString document = box.document()->toRawText();
    const auto is_break = [](QChar c) { return c == u'\n' || c == QChar::ParagraphSeparator; };
    // at counts UTF-16 units of the box's text; position counts characters of the document's raw
    // text.
    int at = 0;
    int position = 0;
    while (at < offset && at < text.size() && position < document.size()) {
      // One CR LF in the text matches one block break in the document. For example, text
      // "ab\r\ncd" against document "ab", U+2029, "cd" with offset 4 moves to position 3.
      if (text.mid(at, 2) == QStringLiteral("\r\n") && is_break(document[position])) {
        at += 2;
        ++position;
      } else if (text[at] == document[position]) {
        ++at;
        ++position;
      } else if (is_break(document[position])) {
        // A break in the document with no CR LF at that point in the text is a cut the box made;
        // it uses no text.
        ++position;  // a cut the box made
      } else {
        ADD_FAILURE() << "the document does not hold the box's text at " << at;
        break;
      }
    }
    return position;
  }

  DebugCapture m_debug_output;
  // Declared before m_dialog, so it is already set when the owning constructor binds m_dialog to
  // *m_owned.
  std::unique_ptr<CQtDialog> m_owned;
  CQtDialog& m_dialog;
};

// Gives null when Create fails.
std::unique_ptr<CQtDialog> MadeDialog() {
  auto dialog = std::make_unique<CQtDialog>();
  if (!dialog->Create()) return nullptr;
  return dialog;
}

}  // namespace

// Gives null when the dialog cannot be created or never becomes exposed; the dialog is destroyed
// in either case.
std::unique_ptr<DialogDriver> ShowDialog() {
  std::unique_ptr<CQtDialog> dialog = MadeDialog();
  if (!dialog) return nullptr;
  dialog->show();
  if (!QTest::qWaitForWindowExposed(dialog.get())) return nullptr;
  return std::make_unique<QtDialogDriver>(std::move(dialog));
}

// As ShowDialog, but the dialog is left unshown.
std::unique_ptr<DialogDriver> CreateDialog() {
  std::unique_ptr<CQtDialog> dialog = MadeDialog();
  if (!dialog) return nullptr;
  return std::make_unique<QtDialogDriver>(std::move(dialog));
}

// The driver wraps the dialog Run built without owning it, and exists only while inside runs.
int RunProgram(const std::function<void(DialogDriver&)>& inside) {
  return RunWith(Qt::WindowNoState, [&inside](CQtDialog& dialog) {
    QtDialogDriver driver(dialog);
    inside(driver);
  });
}

}  // namespace pagetap::test
