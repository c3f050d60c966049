// The dialog driver on the Win32 face: input posted into the thread's queue and taken through
// the program's own loop, BM_CLICK for buttons, the controls' messages to read them back.

#include "http/TextConversions.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/win32/Win32Input.h"
#include "ui/ControlIds.h"
#include "win32/CMessageLoop.h"
#include "win32/CWin32Dialog.h"
#include "win32/DebugOutput.h"
#include "win32/Run.h"
#include "win32/WideText.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

namespace pagetap::test {
namespace {

// Both constructors install a debug listener through m_previous_listener's initializer, and the
// destructor restores the listener that was there before. The owning form's loop is declared
// before its dialog, so the dialog is destroyed first.
class Win32DialogDriver : public DialogDriver {
 public:
  // Drives a dialog it makes, with a loop of its own, or the one Run made, on Run's loop.
  Win32DialogDriver()
      : m_owned_loop(std::make_unique<CMessageLoop>()),
        m_owned(std::make_unique<CWin32Dialog>()),
        m_dialog(*m_owned) {}
  explicit Win32DialogDriver(CWin32Dialog& dialog) : m_dialog(dialog) {}
  ~Win32DialogDriver() override { SetDebugListener(std::move(m_previous_listener)); }

  bool Create() { return m_dialog.Create(); }

  void Show() {
    // UpdateWindow paints at once; ProcessEvents then drains whatever showing the window queued.
    ShowWindow(m_dialog.Handle(), SW_SHOW);
    UpdateWindow(m_dialog.Handle());
    ProcessEvents();
  }

  CMainDlg& Dialog() override { return m_dialog.Behaviour(); }
  CDialogFace& Face() override { return m_dialog; }

  // A click on a disabled button does nothing.
  void Press(int id) override {
    const HWND button = Control(id);
    if (!IsWindowEnabled(button)) return;
    SendMessageW(button, BM_CLICK, 0, 0);
  }

  void Type(int id, std::u16string_view text) override {
    // Focus comes first so the posted characters reach this control. HandleInput then takes them
    // through the loop.
    Focus(id);
    PostCharacters(Control(id), text);
    HandleInput();
  }

  void SetText(int id, std::u16string_view text) override {
    // A wrong kind is only flagged; the text is written regardless.
    EXPECT_TRUE(KindOf(Control(id)) == ControlKind::LineEdit ||
                KindOf(Control(id)) == ControlKind::TextBox)
        << "control " << id << " is no edit";
    m_dialog.WriteItemText(id, std::u16string(text));
  }

  void Focus(int id) override { SetFocus(Control(id)); }

  // The keys held stay held until what the key posted on (a typed character) is handled.
  void PressKey(int id, Key key, unsigned modifiers) override {
    Focus(id);
    const KeyCode code = CodeOf(key);
    const HeldModifiers held(modifiers);
    // Posted to whichever window took the focus, which can be a child of the control rather than
    // the control itself.
    PostKey(GetFocus(), code.m_virtual_key, code.m_extended);
    HandleInput();
  }

  void Close() override {
    // The same system command the title bar's close button sends.
    SendMessageW(m_dialog.Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
    HandleInput();
  }

  std::vector<ControlInfo> Controls() override {
    std::vector<ControlInfo> controls;
    // Walks the dialog's direct children in z-order.
    for (HWND child = GetWindow(m_dialog.Handle(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      const ControlKind kind = KindOf(child);
      // Only these kinds report their text; every other kind gets an empty string.
      const bool short_text = kind == ControlKind::PushButton || kind == ControlKind::CheckBox ||
                              kind == ControlKind::LineEdit || kind == ControlKind::Label;
      RECT rect;
      GetWindowRect(child, &rect);
      // The window rectangle is in screen coordinates; mapping its two points gives dialog-client
      // coordinates.
      MapWindowPoints(nullptr, m_dialog.Handle(), reinterpret_cast<POINT*>(&rect), 2);
      controls.push_back({GetDlgCtrlID(child), kind,
                          short_text ? WindowText(child) : std::u16string(), ToPixelRect(rect),
                          IsWindowVisible(child) != FALSE, IsWindowEnabled(child) != FALSE});
    }
    return controls;
  }

  std::u16string Text(int id) override {
    // The result box is read through ResultBox().ReadText; a failed read is flagged and whatever
    // text holds is returned.
    if (id != IDC_RESULT) return WindowText(Control(id));
    std::u16string text;
    EXPECT_TRUE(m_dialog.ResultBox().ReadText(text));
    return text;
  }

  bool IsEnabled(int id) override { return IsWindowEnabled(Control(id)) != FALSE; }

  bool IsChecked(int id) override {
    EXPECT_EQ(KindOf(Control(id)), ControlKind::CheckBox) << "control " << id;
    return IsDlgButtonChecked(m_dialog.Handle(), id) == BST_CHECKED;
  }

  // The control that has the focus, or that holds the window that has it.
  int FocusedId() override {
    // Climbs from the focused window until it reaches a direct child of the dialog. Returns 0 when
    // nothing has the focus or the focus is outside the dialog.
    for (HWND window = GetFocus(); window != nullptr; window = GetParent(window)) {
      if (GetParent(window) == m_dialog.Handle()) return GetDlgCtrlID(window);
    }
    return 0;
  }

  std::u16string Caption() override { return WindowText(m_dialog.Handle()); }

  bool ControlsOutliveTheWindow() override { return false; }
  // 64 << 10 is 65536 bytes.
  std::size_t LongLineBytes() override { return std::size_t{64} << 10; }

  bool IsShown() override {
    // A minimised window is visible yet does not count as shown.
    return IsWindowVisible(m_dialog.Handle()) && !IsIconic(m_dialog.Handle());
  }

  DialogFrame Frame() override {
    RECT client{};
    GetClientRect(m_dialog.Handle(), &client);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(m_dialog.Handle(), GWL_STYLE));
    return {client.right, client.bottom, (style & WS_THICKFRAME) != 0,
            (style & WS_MINIMIZEBOX) != 0, (style & WS_MAXIMIZEBOX) != 0};
  }

  // Position and size each in dialog units, as the dialog manager placed the controls.
  PixelRect MapDialogRect(const DialogRect& rect) override {
    // Right and bottom carry the width and height here, so each is converted on its own, and the
    // result reads as x, y, width, height.
    RECT pixels{rect.m_x, rect.m_y, rect.m_cx, rect.m_cy};
    ::MapDialogRect(m_dialog.Handle(), &pixels);
    return {pixels.left, pixels.top, pixels.right, pixels.bottom};
  }

  void SelectResult(int from, int to) override {
    SendMessageW(Control(IDC_RESULT), EM_SETSEL, static_cast<WPARAM>(from), to);
  }

  bool ResultHasSelection() override {
    DWORD from = 0;
    DWORD to = 0;
    SendMessageW(Control(IDC_RESULT), EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                 reinterpret_cast<LPARAM>(&to));
    return from != to;
  }

  bool ResultCaretAtEnd() override {
    DWORD from = 0;
    DWORD to = 0;
    const HWND box = Control(IDC_RESULT);
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    // The caret is at the end when the selection is empty and sits at the text's length.
    return from == to && to == static_cast<DWORD>(GetWindowTextLengthW(box));
  }

  bool ResultCanUndo() override { return SendMessageW(Control(IDC_RESULT), EM_CANUNDO, 0, 0); }
  bool ResultAppending() override { return m_dialog.ResultBox().Appending(); }

  std::vector<std::u16string> ListHeaders() override {
    std::vector<std::u16string> headers;
    const HWND list = Control(IDC_LIST);
    const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int index = 0; index < columns; ++index) {
      // Header texts longer than 255 characters come back cut.
      wchar_t text[256] = {};
      LVCOLUMNW column{};
      column.mask = LVCF_TEXT;
      column.pszText = text;
      column.cchTextMax = 256;
      SendMessageW(list, LVM_GETCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
      headers.push_back(FromWide(text));
    }
    return headers;
  }

  int ListColumnWidth(int column) override {
    return static_cast<int>(SendMessageW(Control(IDC_LIST), LVM_GETCOLUMNWIDTH, column, 0));
  }

  int ListStringWidth(std::u16string_view text) override {
    const std::wstring wide = ToWide(text);
    return static_cast<int>(SendMessageW(Control(IDC_LIST), LVM_GETSTRINGWIDTHW, 0,
                                         reinterpret_cast<LPARAM>(wide.c_str())));
  }

  int ListRowCount() override { return m_dialog.ListRowCount(); }

  std::u16string ListCell(int row, int column) override {
    EXPECT_LT(row, ListRowCount()) << "row " << row;
    // The buffer starts at 64 characters and doubles until the text fits with room to spare. For
    // example, a 63-character text in a 64-character buffer is retried at 128, since a text that
    // exactly fills the buffer cannot be told from a cut one.
    std::wstring text(64, L'\0');
    for (;;) {
      LVITEMW item{};
      item.iSubItem = column;
      item.pszText = text.data();
      item.cchTextMax = static_cast<int>(text.size());
      const auto length = static_cast<std::size_t>(
          SendMessageW(Control(IDC_LIST), LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item)));
      if (length + 1 < text.size()) return FromWide(std::wstring_view(text.data(), length));
      text.resize(text.size() * 2);
    }
  }

  std::vector<int> SelectedRows() override {
    std::vector<int> rows;
    for (int row = 0; row < ListRowCount(); ++row) {
      if (m_dialog.ListRowSelected(row)) rows.push_back(row);
    }
    return rows;
  }

  void ClickRow(int row, bool control_held) override {
    // Posted at the row's centre, with MK_CONTROL set when the Control key is to be held.
    PostClick(Control(IDC_LIST), ListRowCentre(Control(IDC_LIST), row),
              control_held ? MK_CONTROL : 0);
    HandleInput();
  }

  void DoubleClickRow(int row) override {
    PostDoubleClick(Control(IDC_LIST), ListRowCentre(Control(IDC_LIST), row));
    HandleInput();
  }

  void ClickBelowRows() override {
    const HWND list = Control(IDC_LIST);
    // With no rows, the click goes 30 pixels from the top.
    int below = 30;
    if (const int rows = ListRowCount(); rows > 0) {
      // The last row is scrolled into view so its rectangle lies within the list. LVIR_BOUNDS in
      // left asks for the whole row, and the click goes 10 pixels under its bottom.
      SendMessageW(list, LVM_ENSUREVISIBLE, rows - 1, FALSE);
      RECT last{};
      last.left = LVIR_BOUNDS;
      SendMessageW(list, LVM_GETITEMRECT, rows - 1, reinterpret_cast<LPARAM>(&last));
      below = last.bottom + 10;
    }
    RECT client{};
    GetClientRect(list, &client);
    // Fails and returns without clicking when no empty space is left under the rows.
    ASSERT_LT(below, client.bottom) << "the rows fill the list";
    PostClick(list, {10, below}, 0);
    HandleInput();
  }

  // The menu a right click opens, made without its modal loop; a choice runs as the menu's.
  std::vector<std::u16string> ResultMenuTexts() override {
    std::vector<std::u16string> texts;
    for (const MenuEntry& entry : ResultMenuEntries()) texts.push_back(entry.m_text);
    return texts;
  }

  void ChooseResultMenu(std::u16string_view text) override {
    for (const MenuEntry& entry : ResultMenuEntries()) {
      // Only an enabled entry whose text matches exactly is run, and only the first such entry.
      if (entry.m_enabled && entry.m_text == text) {
        m_dialog.RunResultMenuCommand(entry.m_command);
        return;
      }
    }
    ADD_FAILURE() << "no enabled entry " << WideToUtf8(std::u16string(text));
  }

  std::u16string ResultToolTip() override {
    // The tool is named by the dialog's handle and the result control as its id. The text is read
    // up to its first null, within 1024 characters.
    std::wstring text(1024, L'\0');
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = m_dialog.Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(Control(IDC_RESULT));
    tool.lpszText = text.data();
    SendMessageW(m_dialog.ResultToolTip().Handle(), TTM_GETTEXTW, text.size(),
                 reinterpret_cast<LPARAM>(&tool));
    return FromWide(text.c_str());
  }

  // A thread timer, which the question's own modal loop dispatches too, looks for it.
  void AnswerNextQuestion(std::u16string answer) override {
    // A thread timer has no window, so its answer is kept in Answers under the timer's id, the
    // only thing the callback is given.
    const UINT_PTR timer = SetTimer(nullptr, 0, kQuestionPollMs, &AnswerWhenAsked);
    ASSERT_NE(timer, 0u);
    Answers()[timer] = {m_dialog.Handle(), std::move(answer)};
  }

  PictureShown Picture() override {
    switch (m_dialog.PictureControl().State()) {
      case PictureState::Loaded:
        return PictureShown::Picture;
      case PictureState::Failed:
        return PictureShown::EmptyState;
      case PictureState::None:
        break;
    }
    return PictureShown::Nothing;
  }

  Pixels PicturePixels() override { return PrintClient(Control(IDC_PICTURE)); }

  void SetClipboardText(std::u16string_view text) override {
    SetClipboardUnicodeText(m_dialog.Handle(), text);
  }
  void SetClipboardPicture() override { SetClipboardBitmap(m_dialog.Handle()); }
  void ClearClipboard() override { EmptyClipboardOf(m_dialog.Handle()); }
  std::u16string ClipboardText() override { return ClipboardUnicodeText(m_dialog.Handle()); }

  std::vector<std::u16string> DebugOutput() override { return m_debug_output; }

  // Every posted message queued now; the notices are among them.
  void DeliverNotices() override {
    // Only posted messages are taken; input, paint and timer messages stay queued.
    while (Loop().HandleOneMessage(PM_REMOVE | PM_QS_POSTMESSAGE)) {
    }
  }

  void ProcessEvents() override {
    // Drains the queue, then runs one idle step.
    while (Loop().HandleOneMessage()) {
    }
    Loop().RunIdleStep();
  }

  // The loop turns as Run's does, idle handlers included, and sleeps only on an empty queue.
  bool WaitFor(const std::function<bool()>& done, int limit_ms) override {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    // Once the queue drains, idle steps run while RunIdleStep returns true. After that the loop
    // sleeps, and any handled message starts the idle steps again.
    bool idle = true;
    while (!done()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      // At the deadline, or when the loop has a quit pending, the last answer of done is what is
      // returned.
      if (left.count() <= 0 || Loop().QuitPending()) return done();
      // Everything queued is handled before `done` is asked again, as Qt's loop does: a
      // worker's notices posted together arrive together.
      bool handled = false;
      while (Loop().HandleOneMessage()) handled = true;
      if (handled) {
        idle = true;
      } else if (idle) {
        idle = Loop().RunIdleStep();
      } else {
        // The sleep is at most 10 ms or the time left, whichever is less. MWMO_INPUTAVAILABLE also
        // wakes on input already queued.
        const DWORD wait = static_cast<DWORD>(std::min<long long>(left.count(), 10));
        MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      }
    }
    return true;
  }

  void SaveScreenshot(const std::string& name) override {
    const std::wstring path = ToWide(U16(std::string(PAGETAP_SCREENSHOT_DIR) + "/" + name));
    EXPECT_TRUE(SaveClientAsPng(m_dialog.Handle(), path)) << name;
  }

  PixelRect WindowRect() override {
    RECT window{};
    GetWindowRect(m_dialog.Handle(), &window);
    return ToPixelRect(window);
  }

  PixelRect WorkArea() override {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    EXPECT_TRUE(
        GetMonitorInfoW(MonitorFromWindow(m_dialog.Handle(), MONITOR_DEFAULTTONEAREST), &monitor));
    return ToPixelRect(monitor.rcWork);
  }

  std::u16string AccessibleName(int id) override { return AccessibleNameOf(Control(id)); }

 private:
  // The input posted to the window and what the system posts on from it, all below WM_USER;
  // the workers' notices and decoded pictures wait.
  void HandleInput() {
    MSG message;
    // Filtered to the dialog's window and the windows under it. Messages at WM_USER and above stay
    // queued.
    while (PeekMessageW(&message, m_dialog.Handle(), 0, WM_USER - 1, PM_REMOVE)) {
      Loop().HandleMessage(message);
    }
  }

  std::vector<MenuEntry> ResultMenuEntries() {
    // The menu is built fresh on each call and destroyed once its entries are read.
    const HMENU menu = m_dialog.CreateResultMenu();
    if (menu == nullptr) {
      ADD_FAILURE() << "no menu";
      return {};
    }
    std::vector<MenuEntry> entries = MenuEntries(menu);
    DestroyMenu(menu);
    return entries;
  }

  struct Answer {
    HWND m_dialog;
    std::u16string m_text;
  };
  static constexpr UINT kQuestionPollMs = 10;

  // One map shared by every driver. Function-local, so it is built on first use.
  static std::map<UINT_PTR, Answer>& Answers() {
    static std::map<UINT_PTR, Answer> answers;
    return answers;
  }

  // Kept until the question is up.
  static void CALLBACK AnswerWhenAsked(HWND, UINT, UINT_PTR timer, DWORD) {
    const auto found = Answers().find(timer);
    // A timer with no answer kept is killed.
    if (found == Answers().end()) {
      KillTimer(nullptr, timer);
      return;
    }
    const HWND question = FindQuestion(found->second.m_dialog);
    // The timer keeps firing until the question window appears.
    if (question == nullptr) return;
    KillTimer(nullptr, timer);
    // The answer is moved out before the entry is erased, since the iterator's storage goes with
    // it.
    const Answer answer = std::move(found->second);
    Answers().erase(found);
    EXPECT_TRUE(AnswerQuestion(question, answer.m_text)) << "a question of an unknown kind";
  }

  HWND Control(int id) {
    // Aborts rather than returning null, because every caller passes the handle on unchecked.
    const HWND control = GetDlgItem(m_dialog.Handle(), id);
    if (control == nullptr) {
      ADD_FAILURE() << "no control " << id;
      std::abort();
    }
    return control;
  }

  CMessageLoop& Loop() {
    // The loop CMessageLoop::Current reports for this thread, whichever driver form is in use.
    CMessageLoop* loop = CMessageLoop::Current();
    if (loop == nullptr) {
      ADD_FAILURE() << "no message loop on this thread";
      std::abort();
    }
    return *loop;
  }

  std::unique_ptr<CMessageLoop> m_owned_loop;
  std::unique_ptr<CWin32Dialog> m_owned;
  CWin32Dialog& m_dialog;
  std::vector<std::u16string> m_debug_output;
  // Initialized after m_debug_output, so the vector already exists when the listener can first be
  // called.
  DebugListener m_previous_listener =
      SetDebugListener([this](std::u16string_view text) { m_debug_output.emplace_back(text); });
};

std::unique_ptr<Win32DialogDriver> MadeDialog() {
  auto driver = std::make_unique<Win32DialogDriver>();
  // A dialog that fails to create takes its driver with it, and null is returned.
  if (!driver->Create()) return nullptr;
  return driver;
}

// The dialog Run made on this thread; null before it is made and once it is gone.
CWin32Dialog* FindDialog() {
  CWin32Dialog* found = nullptr;
  // The callback stores FromHandle's result for each window. It stops at the first window that is
  // a CWin32Dialog; if there is none, found ends null.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM result) -> BOOL {
        *reinterpret_cast<CWin32Dialog**>(result) = CWin32Dialog::FromHandle(window);
        return *reinterpret_cast<CWin32Dialog**>(result) == nullptr;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Set only while RunProgram's Run is in progress.
const std::function<void(DialogDriver&)>* g_inside = nullptr;

// Runs once Run's loop is up: a thread timer's message is dispatched to it by the loop.
void CALLBACK InsideTheLoop(HWND, UINT, UINT_PTR timer, DWORD) {
  // Killed at once, so the callback runs only one time.
  KillTimer(nullptr, timer);
  CWin32Dialog* dialog = FindDialog();
  if (dialog == nullptr) {
    ADD_FAILURE() << "Run made no dialog";
    // Ends Run's loop so RunProgram returns instead of waiting on a window that is not there.
    PostQuitMessage(-1);
    return;
  }
  // Borrows Run's dialog; the driver goes, and its debug listener is restored, when the callback
  // returns.
  Win32DialogDriver driver(*dialog);
  (*g_inside)(driver);
}

}  // namespace

std::unique_ptr<DialogDriver> ShowDialog() {
  std::unique_ptr<Win32DialogDriver> driver = MadeDialog();
  if (!driver) return nullptr;
  driver->Show();
  return driver;
}

std::unique_ptr<DialogDriver> CreateDialog() { return MadeDialog(); }

int RunProgram(const std::function<void(DialogDriver&)>& inside) {
  g_inside = &inside;
  // A zero-delay thread timer, dispatched once Run's loop starts turning.
  SetTimer(nullptr, 0, 0, &InsideTheLoop);
  const int exit_code = Run(SW_SHOWNORMAL);
  g_inside = nullptr;
  // Checked after Run returns, when FindDialog should no longer see a dialog on this thread.
  EXPECT_EQ(FindDialog(), nullptr) << "the dialog is gone when Run returns";
  return exit_code;
}

}  // namespace pagetap::test
