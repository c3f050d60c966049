#pragma once

// The behaviour's UTF-16 text as Windows' wide text, which is UTF-16 too: wchar_t is 16 bits
// there, so a copy unit by unit is all it takes, or none when Windows writes the text.

#include <windows.h>

#include <string>
#include <string_view>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

inline std::wstring ToWide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

inline std::u16string FromWide(std::wstring_view text) {
  return std::u16string(text.begin(), text.end());
}

// The text of `window` (an edit's, a button's), which Windows writes straight into the string.
// False when it could not be read; std::bad_alloc when there is no memory for it.
inline bool ReadWindowText(HWND window, std::u16string& text) {
  text.assign(static_cast<std::size_t>(GetWindowTextLengthW(window)), u'\0');
  SetLastError(ERROR_SUCCESS);
  const int length = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()),
                                    static_cast<int>(text.size()) + 1);
  if (length == 0 && GetLastError() != ERROR_SUCCESS) return false;
  text.resize(static_cast<std::size_t>(length));
  return true;
}
