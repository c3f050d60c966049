// The clipboard's Unicode text, read and written for the dialog, which owns the clipboard while
// it has it open.

#include "win32/CWin32Dialog.h"
#include "win32/WideText.h"

#include <cstring>
#include <new>
#include <string>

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

// The system owns the block once SetClipboardData took it; a busy clipboard or no memory
// leaves the clipboard as it was.
void CWin32Dialog::WriteClipboardText(std::u16string_view text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  if (block == nullptr) return;
  if (auto* units = static_cast<wchar_t*>(GlobalLock(block))) {
    std::memcpy(units, text.data(), text.size() * sizeof(wchar_t));
    units[text.size()] = L'\0';
    GlobalUnlock(block);
    if (OpenClipboard(m_hwnd)) {
      EmptyClipboard();
      if (SetClipboardData(CF_UNICODETEXT, block) != nullptr) block = nullptr;
      CloseClipboard();
    }
  }
  if (block != nullptr) GlobalFree(block);
}
