/*
 * Turns response bytes into UTF-16 text for display, choosing the code page from a declaration
 * inside the body, a Content-Type header, or the person's choice. Both searches upper-case through
 * AsciiUpper first, so they ignore case without depending on the locale.
 */
#include "http/ResponseText.h"

#include "http/TextConversions.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kCharset = "charset=";

std::string AsciiUpper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return text;
}

// The declared charset's name, upper-cased, from "charset=" up to the next double quote
// found two bytes past the equals sign (so an opening quote is skipped); empty when there
// is no such declaration.
std::string DeclaredCharset(const std::string& body) {
  const auto start = body.find(kCharset);
  if (start == std::string::npos) return {};
  // For charset="utf-8" the search starts past the opening quote and finds the closing one, giving
  // CHARSET="UTF-8 with prefix and quote kept; when no quote follows anywhere in the body, the
  // result is empty.
  const auto quote = body.find('"', start + kCharset.size() + 2);
  if (quote == std::string::npos) return {};
  return AsciiUpper(body.substr(start, quote - start));
}

}  // namespace

std::u16string DecodeResponse(const std::string& body, const std::string& trace) {
  if (body.empty()) return u"未收到任何信息!";
  std::u16string text;
  const std::string charset = DeclaredCharset(body);
  // Any declaration without UTF-8 in it, ISO-8859-1 included, is read as code page 936.
  if (charset.empty()) {
    text = AnsiToWide(body);
  } else if (charset.find("UTF-8") != std::string::npos) {
    Utf8ToWide(body, text);
  } else {
    GbkToWide(body, text);
  }
  if (!trace.empty()) text.insert(0, AnsiToWide(trace));
  return text;
}

std::u16string DecodeBodyAs(const std::string& body, TextEncoding encoding) {
  if (body.empty()) return u"未收到任何信息!";
  std::u16string text;
  switch (encoding) {
    case TextEncoding::Utf8:
      Utf8ToWide(body, text);
      break;
    case TextEncoding::Gbk:
      GbkToWide(body, text);
      break;
    case TextEncoding::Ansi:
      text = AnsiToWide(body);
      break;
    case TextEncoding::Latin1: {
      const std::string_view bytes = body.c_str();
      text.resize(bytes.size());
      std::transform(bytes.begin(), bytes.end(), text.begin(), [](char byte) {
        // Going through unsigned char turns byte 0xE9 into U+00E9 rather than a sign-extended
        // value.
        return static_cast<char16_t>(static_cast<unsigned char>(byte));
      });
      break;
    }
  }
  return text;
}

TextEncoding ContentTypeEncoding(const std::string& content_type, TextEncoding otherwise) {
  const std::string type = AsciiUpper(content_type);
  const auto start = type.find("CHARSET=");
  if (start == std::string::npos) return otherwise;
  // The search for UTF-8 starts at the parameter, so UTF-8 elsewhere in the type does not count.
  return type.find("UTF-8", start) != std::string::npos ? TextEncoding::Utf8 : TextEncoding::Gbk;
}
