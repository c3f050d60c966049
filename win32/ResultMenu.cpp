// The result box's context menu. The edit's own menu cannot take more entries, so the box's
// menu is made here: the edit's entries, in its order and wording and enabled as it enables
// them, then the dialog's tools (ui/ResultMenu.h), each submenu made where its first entry
// comes.

#include "ui/ControlIds.h"
#include "win32/CWin32Dialog.h"
#include "win32/WideText.h"

#include <commctrl.h>

#include <map>
#include <new>
#include <string>
#include <vector>

namespace {

// The edit's entries carry the messages that do them, as in the edit's own menu; the dialog's
// tools follow from here, by their place in CMainDlg::ResultMenu.
constexpr UINT kSelectAll = EM_SETSEL;
constexpr UINT kFirstTool = 0x1000;

UINT Enabled(bool enabled) { return enabled ? MF_ENABLED : MF_GRAYED; }

void AddStandardEntries(HMENU menu, HWND box) {
  DWORD from = 0;
  DWORD to = 0;
  SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(box, GWL_STYLE));
  const bool writable = (style & ES_READONLY) == 0;
  const bool readable = (style & ES_PASSWORD) == 0;
  const bool selected = from != to;
  const bool all_selected = from == 0 && to == static_cast<DWORD>(GetWindowTextLengthW(box));
  const bool can_undo = SendMessageW(box, EM_CANUNDO, 0, 0) != FALSE;
  const bool text_offered = IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE;
  AppendMenuW(menu, MF_STRING | Enabled(can_undo && writable), WM_UNDO, L"&Undo");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING | Enabled(selected && readable && writable), WM_CUT, L"Cu&t");
  AppendMenuW(menu, MF_STRING | Enabled(selected && readable), WM_COPY, L"&Copy");
  AppendMenuW(menu, MF_STRING | Enabled(text_offered && writable), WM_PASTE, L"&Paste");
  AppendMenuW(menu, MF_STRING | Enabled(selected && writable), WM_CLEAR, L"&Delete");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING | Enabled(!all_selected), kSelectAll, L"Select &All");
}

// Where the keyboard's menu opens: at the caret while it is in view, else in the box's middle.
POINT KeyboardMenuPoint(HWND box) {
  RECT client{};
  GetClientRect(box, &client);
  POINT point{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
  POINT caret{};
  if (GetFocus() == box && GetCaretPos(&caret) && PtInRect(&client, caret)) point = caret;
  ClientToScreen(box, &point);
  return point;
}

}  // namespace

HMENU CWin32Dialog::CreateResultMenu() {
  const HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  AddStandardEntries(menu, Item(IDC_RESULT));
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  try {
    std::map<std::u16string_view, HMENU> submenus;
    UINT command = kFirstTool;
    for (const ResultMenuEntry& entry : m_dialog.ResultMenu()) {
      HMENU into = menu;
      if (!entry.m_submenu.empty()) {
        HMENU& submenu = submenus[entry.m_submenu];
        if (submenu == nullptr) {
          submenu = CreatePopupMenu();
          AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu),
                      ToWide(entry.m_submenu).c_str());
        }
        into = submenu;
      }
      std::wstring text = ToWide(entry.m_text);
      if (!entry.m_shortcut.empty()) text += L'\t' + ToWide(entry.m_shortcut);
      AppendMenuW(into, MF_STRING | Enabled(entry.m_enabled), command++, text.c_str());
    }
  } catch (const std::bad_alloc&) {
    DestroyMenu(menu);  // with its submenus
    return nullptr;
  }
  return menu;
}

void CWin32Dialog::RunResultMenuCommand(UINT command) {
  const HWND box = Item(IDC_RESULT);
  switch (command) {
    case 0:
      return;
    case WM_UNDO:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
      SendMessageW(box, command, 0, 0);
      return;
    case kSelectAll:
      SendMessageW(box, EM_SETSEL, 0, -1);
      return;
    default:
      break;
  }
  const std::vector<ResultMenuEntry> entries = m_dialog.ResultMenu();
  const std::size_t index = command - kFirstTool;
  if (command >= kFirstTool && index < entries.size()) {
    m_dialog.OnResultCommand(entries[index].m_command);
  }
}

// A right click gives the screen point; the keyboard's menu key and Shift+F10 give -1. The box
// takes the focus first, as the edit does for its own menu.
void CWin32Dialog::ShowResultMenu(LPARAM where) {
  const HWND box = Item(IDC_RESULT);
  if (GetFocus() != box) SetFocus(box);
  POINT point{static_cast<short>(LOWORD(where)), static_cast<short>(HIWORD(where))};
  if (where == -1) point = KeyboardMenuPoint(box);
  const HMENU menu = CreateResultMenu();
  if (menu == nullptr) return;
  const auto command = static_cast<UINT>(TrackPopupMenu(
      menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, point.x, point.y, 0, box, nullptr));
  DestroyMenu(menu);
  RunResultMenuCommand(command);
}

LRESULT CALLBACK CWin32Dialog::ResultBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR, DWORD_PTR data) {
  switch (message) {
    case WM_CONTEXTMENU:
      try {
        reinterpret_cast<CWin32Dialog*>(data)->ShowResultMenu(lParam);
      } catch (const std::bad_alloc&) {
      }
      return 0;
    case WM_NCDESTROY:
      RemoveWindowSubclass(edit, &ResultBoxProc, 0);
      break;
    default:
      break;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}
