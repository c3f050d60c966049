#pragma once

// The behaviour's UTF-16 text as Windows' wide text, which is UTF-16 too: wchar_t is 16 bits
// there, so a copy unit by unit is all it takes.

#include <string>
#include <string_view>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

inline std::wstring ToWide(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

inline std::u16string FromWide(std::wstring_view text) {
  return std::u16string(text.begin(), text.end());
}
