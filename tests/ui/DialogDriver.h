#pragma once

// The main dialog as a person drives it, whatever face it runs on: controls pressed, typed
// into and read by their template ids, keys, the list's rows and cells, the caption and the
// picture's pixels. The behaviour tests in tests/ui are written against it once; each face
// implements it with its own toolkit's means (tests/ui/qt/ for the Qt face).

#include "ui/CMainDlg.h"
#include "ui/DialogTemplate.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CDialogFace;
class UserList;

// Reaches what the dialog keeps to itself.
struct CMainDlgProbe {
  static UserList* Catalogue(CMainDlg& dialog) { return dialog.m_user_list.get(); }
  static void SetCurrentUser(CMainDlg& dialog, std::int32_t user) { dialog.m_current_user = user; }
};

namespace pagetap::test {

enum class Key { Return, Enter, Escape, Tab, Up, Down, Right, Home, End, PageDown, F, V, F3 };

// Held while a key is pressed.
enum Modifiers : unsigned { kNoModifiers = 0, kControl = 1, kShift = 2 };

enum class ControlKind { PushButton, CheckBox, LineEdit, TextBox, Label, ListView, Picture };

struct PixelRect {
  int m_x = 0;
  int m_y = 0;
  int m_width = 0;
  int m_height = 0;
  bool operator==(const PixelRect&) const = default;
};

struct ControlInfo {
  int m_id = 0;
  ControlKind m_kind = ControlKind::Label;
  std::u16string m_text;  // a button's, label's or single-line edit's; empty for the others
  PixelRect m_rect;       // in the dialog's client area
  bool m_visible = false;
  bool m_enabled = false;
};

// What the window frame offers.
struct DialogFrame {
  int m_client_width = 0;
  int m_client_height = 0;
  bool m_resizable = false;
  bool m_minimise_box = false;
  bool m_maximise_box = false;
};

// A picture of a control, as 0xRRGGBB values row by row.
struct Pixels {
  int m_width = 0;
  int m_height = 0;
  std::vector<std::uint32_t> m_rgb;

  std::uint32_t At(int x, int y) const {
    return m_rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                 static_cast<std::size_t>(x)];
  }
  bool operator==(const Pixels&) const = default;
};

enum class PictureShown { Nothing, Picture, EmptyState };

class DialogDriver {
 public:
  virtual ~DialogDriver() = default;

  // The behaviour and its face, for tests that set up what a person cannot.
  virtual CMainDlg& Dialog() = 0;
  virtual CDialogFace& Face() = 0;

  // Input, as a person gives it: a mouse click on a button or check box; key presses typed
  // into a control, which takes the focus first; a key pressed and released on a control,
  // which takes the focus first, with `modifiers` held; the close box. SetText puts a text
  // into an edit as the program does, CR LF making a line break in a multi-line edit.
  virtual void Press(int id) = 0;
  virtual void Type(int id, std::u16string_view text) = 0;
  virtual void SetText(int id, std::u16string_view text) = 0;
  virtual void Focus(int id) = 0;
  virtual void PressKey(int id, Key key, unsigned modifiers = kNoModifiers) = 0;
  virtual void Close() = 0;

  // What the window shows. Text: an edit's, button's or label's text, line breaks as CR LF,
  // once every append is in. FocusedId: 0 when no control has the focus.
  virtual std::vector<ControlInfo> Controls() = 0;  // in creation order
  virtual std::u16string Text(int id) = 0;
  virtual bool IsEnabled(int id) = 0;
  virtual bool IsChecked(int id) = 0;
  virtual int FocusedId() = 0;
  virtual std::u16string Caption() = 0;
  virtual bool IsShown() = 0;
  virtual DialogFrame Frame() = 0;
  virtual PixelRect MapDialogRect(const DialogRect& rect) = 0;

  // The result box's selection and caret, in UTF-16 units of Text(IDC_RESULT).
  virtual void SelectResult(int from, int to) = 0;
  virtual bool ResultHasSelection() = 0;
  virtual bool ResultCaretAtEnd() = 0;
  virtual bool ResultCanUndo() = 0;
  virtual bool ResultAppending() = 0;

  // The list view. A row is scrolled into view before it is clicked; ClickBelowRows clicks
  // the empty space under the last row.
  virtual std::vector<std::u16string> ListHeaders() = 0;
  virtual int ListColumnWidth(int column) = 0;
  virtual int ListStringWidth(std::u16string_view text) = 0;
  virtual int ListRowCount() = 0;
  virtual std::u16string ListCell(int row, int column) = 0;
  virtual std::vector<int> SelectedRows() = 0;
  virtual void ClickRow(int row, bool control_held = false) = 0;
  virtual void DoubleClickRow(int row) = 0;
  virtual void ClickBelowRows() = 0;

  // The result box's context menu as a right click opens it: each entry's text without its
  // '&' and shortcut, an entry of a submenu as "Submenu/Entry", a separator as "-", disabled
  // entries in brackets ("[Format JSON]"). ChooseResultMenu chooses the enabled entry with that
  // text. ResultToolTip: the tooltip the box shows; empty for none.
  virtual std::vector<std::u16string> ResultMenuTexts() = 0;
  virtual void ChooseResultMenu(std::u16string_view entry) = 0;
  virtual std::u16string ResultToolTip() = 0;

  // The next modal question the dialog asks (the text to find, where to save) is answered
  // with `answer` as a person would type it and accepted, or cancelled when `answer` is
  // empty. Until it comes, the answer waits.
  virtual void AnswerNextQuestion(std::u16string answer) = 0;

  // The picture control.
  virtual PictureShown Picture() = 0;
  virtual Pixels PicturePixels() = 0;

  // The system around the window; DebugOutput is what the dialog wrote there since the driver
  // was made.
  virtual void SetClipboardText(std::u16string_view text) = 0;
  virtual void SetClipboardPicture() = 0;
  virtual void ClearClipboard() = 0;
  virtual std::u16string ClipboardText() = 0;
  virtual std::vector<std::u16string> DebugOutput() = 0;

  // The UI thread's loop: DeliverNotices hands the dialog what workers posted; ProcessEvents
  // also handles input and timers; WaitFor runs the loop until `done` or `limit_ms`.
  virtual void DeliverNotices() = 0;
  virtual void ProcessEvents() = 0;
  virtual bool WaitFor(const std::function<bool()>& done, int limit_ms) = 0;
  // Saves a screenshot of the window beside the test program.
  virtual void SaveScreenshot(const std::string& name) = 0;

  // What the face's own controls allow. Qt keeps a closed window's widgets, which can then be
  // read; Win32 destroys the controls with the window. Wine's edit control takes time in
  // proportion to its whole text for every insert, and to the square of what it inserts into a
  // wrapped line, so a long line for it is shorter than for Qt's.
  virtual bool ControlsOutliveTheWindow() = 0;
  virtual std::size_t LongLineBytes() = 0;

  // The window on its screen, frame included, and the work area of that screen, in the
  // screen's pixels.
  virtual PixelRect WindowRect() = 0;
  virtual PixelRect WorkArea() = 0;

  // What a screen reader calls a control.
  virtual std::u16string AccessibleName(int id) = 0;
};

// The dialog made as the program makes it and shown; null when it could not be made.
std::unique_ptr<DialogDriver> ShowDialog();

// The dialog made without being shown, as far as Create goes; null when it could not be made.
std::unique_ptr<DialogDriver> CreateDialog();

// The program's own loop in this process: `inside` runs once the loop is up, with the shown
// dialog. Returns the program's exit code.
int RunProgram(const std::function<void(DialogDriver&)>& inside);

// UTF-8 as the UTF-16 a control shows, for expected texts written as UTF-8 literals.
std::u16string U16(std::string_view utf8);

}  // namespace pagetap::test
