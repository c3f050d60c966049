#pragma once

// Texts from the video service are UTF-8; addresses and ids are shown in the ANSI code page.

#include "http/TextConversions.h"
#include "platform/Limits.h"

#include <string>

inline std::u16string WideFromUtf8(const std::string& text) {
  std::u16string wide;
  Utf8ToWide(text, wide);
  return wide;
}

// At most kListCellChars characters of a service text, for a list cell or the caption, which
// lay their text out whole at every repaint. Only as many bytes as can make those characters
// are converted, and a character of two UTF-16 units is never cut in half.
inline std::u16string CellText(const std::string& text) {
  constexpr std::size_t kMaxUtf8Bytes = 4;
  std::u16string cell = WideFromUtf8(text.substr(0, kListCellChars * kMaxUtf8Bytes));
  if (cell.size() > kListCellChars) {
    const char16_t next = cell[kListCellChars];
    const bool low_surrogate = next >= 0xDC00 && next <= 0xDFFF;
    cell.resize(low_surrogate ? kListCellChars - 1 : kListCellChars);
  }
  return cell;
}
