#include "win32/CWin32Dialog.h"

#include "platform/Notices.h"
#include "ui/ControlIds.h"
#include "win32/DebugOutput.h"
#include "win32/WideText.h"

#include <commctrl.h>

#include <new>
#include <string>

namespace {

constexpr int kDialogTemplate = 129;
constexpr int kDialogIcon = 128;

HICON LoadDialogIcon(int width_metric, int height_metric) {
  return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kDialogIcon),
                                       IMAGE_ICON, GetSystemMetrics(width_metric),
                                       GetSystemMetrics(height_metric), LR_DEFAULTCOLOR));
}

}  // namespace

CWin32Dialog::~CWin32Dialog() {
  DestroyDialog();
  if (m_big_icon != nullptr) DestroyIcon(m_big_icon);
  if (m_small_icon != nullptr) DestroyIcon(m_small_icon);
}

// Without memory the initialisation stops; the window it got as far as goes again.
bool CWin32Dialog::Create() {
  const HWND hwnd = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kDialogTemplate),
                                       nullptr, &DialogProc, reinterpret_cast<LPARAM>(this));
  if (hwnd != nullptr && !m_initialised) DestroyDialog();
  return m_window_alive;
}

CWin32Dialog* CWin32Dialog::FromHandle(HWND hwnd) {
  if (GetWindowLongPtrW(hwnd, DWLP_DLGPROC) != reinterpret_cast<LONG_PTR>(&DialogProc)) {
    return nullptr;
  }
  return reinterpret_cast<CWin32Dialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
}

INT_PTR CALLBACK CWin32Dialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<CWin32Dialog*>(lParam);
    SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    dialog->OnInitDialog(hwnd);
    return TRUE;  // the system sets the default focus
  }
  auto* dialog = reinterpret_cast<CWin32Dialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  return dialog == nullptr ? FALSE : dialog->OnMessage(message, wParam, lParam);
}

// The controls exist by now; the result box and the picture control are taken over before the
// behaviour initialises them.
void CWin32Dialog::OnInitDialog(HWND hwnd) {
  m_hwnd = hwnd;
  m_window_alive = true;
  m_result.Attach(Item(IDC_RESULT));
  m_picture.Attach(Item(IDC_PICTURE));
  try {
    m_dialog.OnInitDialog();
    m_initialised = true;
  } catch (const std::bad_alloc&) {
  }
}

// Every handled message's result is 0. The close box and Esc reach Cancel through the dialog
// manager, which turns them into IDCANCEL.
INT_PTR CWin32Dialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      m_dialog.OnCommand(LOWORD(wParam));
      return TRUE;
    case WM_NOTIFY:
      OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
      return FALSE;
    case kWorkerNoticeMessage:
      if (m_window_alive) m_dialog.OnWorkerNotice(wParam, static_cast<int>(lParam));
      return TRUE;
    case WM_DRAWITEM:
      return ReflectDrawItem(wParam, lParam);
    case WM_DESTROY:
      m_window_alive = false;
      m_dialog.OnDestroy();
      return FALSE;  // the dialog manager frees what it made
    default:
      return FALSE;
  }
}

void CWin32Dialog::OnNotify(const NMHDR& header) {
  if (header.idFrom != IDC_LIST) return;
  if (header.code == NM_CLICK) m_dialog.OnListNotify(ListNotification::Click);
  if (header.code == NM_DBLCLK) m_dialog.OnListNotify(ListNotification::DoubleClick);
}

// An owner-drawn control draws itself: the message goes back to the control it names, and the
// control's answer is the dialog's.
INT_PTR CWin32Dialog::ReflectDrawItem(WPARAM wParam, LPARAM lParam) {
  if (wParam == 0) return FALSE;  // a menu's, not a control's
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  const LRESULT result = SendMessageW(item->hwndItem, kReflectedDrawItem, wParam, lParam);
  SetWindowLongPtrW(m_hwnd, DWLP_MSGRESULT, result);
  return TRUE;
}

bool CWin32Dialog::PreTranslateMessage(MSG& message) {
  if (message.message == WM_KEYUP && IsChild(m_hwnd, message.hwnd)) {
    DialogKey released = DialogKey::Other;
    if (message.wParam == VK_UP) released = DialogKey::Up;
    if (message.wParam == VK_DOWN) released = DialogKey::Down;
    m_dialog.OnKeyUp(GetDlgCtrlID(message.hwnd), released);
  }
  return IsDialogMessageW(m_hwnd, &message) != FALSE;
}

bool CWin32Dialog::OnIdle() { return m_result.AppendForAWhile(); }

// Centred on the work area of the monitor nearest to it, then kept inside it: pushed back from
// the right and bottom edges first, so that the left and top edges win on a small screen.
void CWin32Dialog::CentreOnWorkArea() {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfoW(MonitorFromWindow(m_hwnd, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const RECT& work = monitor.rcWork;
  RECT window;
  GetWindowRect(m_hwnd, &window);
  const LONG width = window.right - window.left;
  const LONG height = window.bottom - window.top;
  LONG left = work.left + (work.right - work.left) / 2 - width / 2;
  LONG top = work.top + (work.bottom - work.top) / 2 - height / 2;
  if (left + width > work.right) left = work.right - width;
  if (left < work.left) left = work.left;
  if (top + height > work.bottom) top = work.bottom - height;
  if (top < work.top) top = work.top;
  SetWindowPos(m_hwnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWin32Dialog::SetDialogIcons() {
  m_big_icon = LoadDialogIcon(SM_CXICON, SM_CYICON);
  SendMessageW(m_hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_big_icon));
  m_small_icon = LoadDialogIcon(SM_CXSMICON, SM_CYSMICON);
  SendMessageW(m_hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_small_icon));
}

void CWin32Dialog::AddMessageFilter() {
  m_loop = CMessageLoop::Current();
  if (m_loop == nullptr) return;
  m_loop->AddMessageFilter(this);
  m_loop->AddIdleHandler(this);
}

void CWin32Dialog::RemoveMessageFilter() {
  if (m_loop == nullptr) return;
  m_loop->RemoveMessageFilter(this);
  m_loop->RemoveIdleHandler(this);
  m_loop = nullptr;
}

// Notices posted after the window is destroyed, or still queued then, are dropped with it.
NoticeSink CWin32Dialog::WorkerNoticeSink() {
  return [hwnd = m_hwnd](std::uintptr_t wParam, int code) {
    PostMessageW(hwnd, kWorkerNoticeMessage, wParam, code);
  };
}

void CWin32Dialog::SetCaption(std::u16string_view text) {
  SetWindowTextW(m_hwnd, ToWide(text).c_str());
}

void CWin32Dialog::InvalidateDialog() { InvalidateRect(m_hwnd, nullptr, TRUE); }

void CWin32Dialog::DestroyDialog() {
  if (m_window_alive) DestroyWindow(m_hwnd);
}

void CWin32Dialog::QuitLoop(int exit_code) { PostQuitMessage(exit_code); }

void CWin32Dialog::Beep() { MessageBeep(0); }

void CWin32Dialog::ShowInformation(std::u16string_view text) {
  MessageBoxW(m_hwnd, ToWide(text).c_str(), nullptr, MB_ICONINFORMATION | MB_OK);
}

void CWin32Dialog::DebugOutput(std::u16string_view text) { WriteDebugOutput(text); }

bool CWin32Dialog::ReadClipboardText(std::u16string& text) {
  if (!OpenClipboard(m_hwnd)) return false;
  bool read = false;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
      const std::size_t room = GlobalSize(data) / sizeof(wchar_t);
      try {
        text = FromWide(std::wstring_view(units, wcsnlen(units, room)));
        read = true;
      } catch (const std::bad_alloc&) {
      }
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return read;
}
