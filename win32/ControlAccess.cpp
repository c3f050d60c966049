// The dialog's controls as CDialogFace gives them to the behaviour: each id's window read,
// written, checked, enabled and focused, and the result box, list view and picture control.

#include "ui/ControlIds.h"
#include "win32/CWin32Dialog.h"
#include "win32/ListView.h"
#include "win32/WideText.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>
#include <string>
#include <utility>

// A read fails when the control is not there or no memory could be had for its text.
bool CWin32Dialog::ReadItemText(int id, std::u16string& text) {
  if (id == IDC_RESULT) return m_result.ReadText(text);
  const HWND control = Item(id);
  if (control == nullptr) return false;
  try {
    std::u16string read;
    if (!ReadWindowText(control, read)) return false;
    text = std::move(read);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void CWin32Dialog::WriteItemText(int id, std::u16string text) {
  if (id == IDC_RESULT) {
    m_result.SetText(std::move(text));
    return;
  }
  SetDlgItemTextW(m_hwnd, id, ToWide(text).c_str());
}

bool CWin32Dialog::ItemChecked(int id) { return IsDlgButtonChecked(m_hwnd, id) == BST_CHECKED; }

void CWin32Dialog::CheckItem(int id, bool checked) {
  CheckDlgButton(m_hwnd, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

// A disabled control loses the focus without passing it on, and with no control focused the
// dialog manager sees no keys, Esc among them: the focus moves on to the next tab stop first.
void CWin32Dialog::EnableItem(int id, bool enabled) {
  const HWND control = Item(id);
  if (!enabled && GetFocus() == control) SendMessageW(m_hwnd, WM_NEXTDLGCTL, 0, FALSE);
  EnableWindow(control, enabled);
}

// As the dialog manager moves the focus, so that the default button follows.
void CWin32Dialog::FocusItem(int id) {
  SendMessageW(m_hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE);
}

// As typed, with undo; like typing, refused with a beep where the edit's limit leaves no room.
void CWin32Dialog::InsertLineBreak(int id) {
  const HWND edit = Item(id);
  DWORD from = 0;
  DWORD to = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  const auto kept = static_cast<std::uint64_t>(GetWindowTextLengthW(edit)) - (to - from);
  const auto limit = static_cast<UINT>(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0));
  if (kept + 2 > limit) {
    MessageBeep(0);
    return;
  }
  SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\r\n"));
}

void CWin32Dialog::AppendResultText(std::u16string text) { m_result.AppendText(std::move(text)); }

void CWin32Dialog::WhenResultAppended(std::function<void()> done) {
  m_result.WhenAppended(std::move(done));
}

std::function<std::u16string()> CWin32Dialog::CopyResultText() { return m_result.CopyText(); }

void CWin32Dialog::SetResultToolTip(std::u16string_view text) { m_tool_tip.SetText(text); }

void CWin32Dialog::ResultSelection(std::size_t& from, std::size_t& to) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(Item(IDC_RESULT), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  from = start;
  to = end;
}

// The focus comes first, as the dialog manager selects an edit's whole text when it gives it
// the focus; a selection past the text the box has so far ends at its end.
void CWin32Dialog::SelectResult(std::size_t from, std::size_t to) {
  const HWND box = Item(IDC_RESULT);
  FocusItem(IDC_RESULT);
  constexpr std::size_t kLast = INT_MAX;
  SendMessageW(box, EM_SETSEL, std::min(from, kLast), static_cast<LPARAM>(std::min(to, kLast)));
  SendMessageW(box, EM_SCROLLCARET, 0, 0);
}

void CWin32Dialog::ResetList(std::span<const std::u16string_view> captions) {
  ResetListView(Item(IDC_LIST), captions);
}

void CWin32Dialog::AddListRows(std::vector<ListRow> rows) { AddListViewRows(Item(IDC_LIST), rows); }

void CWin32Dialog::SetListCell(int row, int column, std::u16string_view text) {
  SetListViewCell(Item(IDC_LIST), row, column, text);
}

int CWin32Dialog::ListRowCount() {
  return static_cast<int>(SendMessageW(Item(IDC_LIST), LVM_GETITEMCOUNT, 0, 0));
}

bool CWin32Dialog::ListRowSelected(int row) {
  return SendMessageW(Item(IDC_LIST), LVM_GETITEMSTATE, row, LVIS_SELECTED) != 0;
}

void CWin32Dialog::SetListBusy(bool busy) { EnableWindow(Item(IDC_LIST), !busy); }

void CWin32Dialog::LoadPicture(const unsigned char* bytes, int size) {
  m_picture.LoadPicture(bytes, size);
}
