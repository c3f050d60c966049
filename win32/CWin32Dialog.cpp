#include "win32/CWin32Dialog.h"

#include "platform/Limits.h"
#include "platform/Notices.h"
#include "ui/ControlIds.h"
#include "ui/ControlNames.h"
#include "win32/AccessibleName.h"
#include "win32/DebugOutput.h"
#include "win32/DialogLayout.h"
#include "win32/WideText.h"

#include <commctrl.h>

#include <new>
#include <string>
#include <vector>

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

// Without memory the initialisation stops; the window it got as far as goes again. The
// template is laid out at the font size that fits the work area (win32/DialogLayout.h).
bool CWin32Dialog::Create() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const std::vector<unsigned char> layout = FittingDialogTemplate(instance, kDialogTemplate);
  if (layout.empty()) return false;
  const HWND hwnd =
      CreateDialogIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(layout.data()),
                                 nullptr, &DialogProc, reinterpret_cast<LPARAM>(this));
  if (hwnd != nullptr && !m_initialised) DestroyDialog();
  if (!m_window_alive) return false;
  for (const ControlName& unlabelled : kUnlabelledControlNames) {
    SetAccessibleName(Item(unlabelled.m_id), unlabelled.m_name);
  }
  return true;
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
// behaviour initialises them. What a person types or pastes into the form's edits is limited
// as Windows limits an edit by default; Wine's default is another, so the limit is set.
void CWin32Dialog::OnInitDialog(HWND hwnd) {
  m_hwnd = hwnd;
  m_window_alive = true;
  m_result.Attach(Item(IDC_RESULT));
  SetWindowSubclass(Item(IDC_RESULT), &ResultBoxProc, 0, reinterpret_cast<DWORD_PTR>(this));
  m_tool_tip.Create(hwnd, Item(IDC_RESULT));
  m_picture.Attach(Item(IDC_PICTURE));
  for (int id : {IDC_URL, IDC_REFERER, IDC_POSTDATA}) {
    SendMessageW(Item(id), EM_LIMITTEXT, kTypedTextLimit, 0);
  }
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
