#include "http/TextConversions.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

// Windows' wide characters are UTF-16 units, the window's own text.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t must be a UTF-16 unit");

wchar_t* Units(std::u16string& text) { return reinterpret_cast<wchar_t*>(text.data()); }

// One call can take no more than INT_MAX bytes; every text that reaches here is bounded far
// below that.
int CallLength(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, INT_MAX)); }

// Reads `text` as a C string: the platform asked for the size first, the output sized to it and
// then converted into, without its closing NUL. Bytes the code page cannot read become the
// platform's default character; the conversion never fails as a whole.
void ReadNarrow(const std::string& text, UINT code_page, std::u16string& out) {
  out.clear();
  const int needed = MultiByteToWideChar(code_page, 0, text.c_str(), -1, nullptr, 0);
  if (needed <= 1) return;
  out.resize(static_cast<std::size_t>(needed));
  const int written = MultiByteToWideChar(code_page, 0, text.c_str(), -1, Units(out), needed);
  out.resize(written > 1 ? static_cast<std::size_t>(written) - 1 : 0);
}

// Writes the whole of `text`, NUL units included, in `code_page`; characters the code page
// lacks become its default character.
std::string WriteNarrow(const std::u16string& text, UINT code_page) {
  const int length = CallLength(text.size());
  std::string out;
  if (length == 0) return out;
  const auto* units = reinterpret_cast<const wchar_t*>(text.data());
  const int needed = WideCharToMultiByte(code_page, 0, units, length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return out;
  out.resize(static_cast<std::size_t>(needed));
  const int written =
      WideCharToMultiByte(code_page, 0, units, length, out.data(), needed, nullptr, nullptr);
  out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  return out;
}

}  // namespace

std::u16string AnsiToWide(std::string text) {
  // The whole length, NUL bytes included; the text ends at the first NUL it gives.
  const int length = CallLength(text.size());
  std::u16string out;
  if (length == 0) return out;
  const int needed = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
  if (needed <= 0) return out;
  out.resize(static_cast<std::size_t>(needed));
  const int written = MultiByteToWideChar(CP_ACP, 0, text.data(), length, Units(out), needed);
  out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
  out.resize(std::min(out.size(), out.find(u'\0')));
  return out;
}

void GbkToWide(const std::string& text, std::u16string& out) { ReadNarrow(text, 936, out); }

void Utf8ToWide(const std::string& text, std::u16string& out) { ReadNarrow(text, CP_UTF8, out); }

std::string WideToAnsi(const std::u16string& text) { return WriteNarrow(text, CP_ACP); }

// Without WC_ERR_INVALID_CHARS a surrogate alone becomes U+FFFD.
std::string WideToUtf8(const std::u16string& text) { return WriteNarrow(text, CP_UTF8); }

std::u16string AnsiCodePageName() {
  std::u16string name = u"ANSI code page ";
  for (const char digit : std::to_string(GetACP())) name += static_cast<char16_t>(digit);
  return name;
}
