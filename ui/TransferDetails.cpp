/*
 * Builds the plain-text account of one transfer's facts. TransferFactsText joins name and value
 * pairs into lines separated by CR LF through a local lambda, widening numbers and ASCII texts
 * with the helpers above and server texts with AnsiToWide. TransferDetailsText frames those lines
 * between two marker lines.
 */
#include "ui/TransferDetails.h"

#include "http/TextConversions.h"

#include <cstdint>
#include <string>

namespace {

// Each byte becomes one UTF-16 unit, which is right only for ASCII text such as digits and version
// strings.
std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::u16string Number(std::int64_t value) { return Ascii(std::to_string(value)); }

// Milliseconds with three decimals, from microseconds.
std::u16string Milliseconds(std::int64_t microseconds) {
  std::string fraction = std::to_string(microseconds % 1000);
  // The remainder is left-padded to three digits: 1234567 gives "1234.567 ms", and 5 gives "005",
  // so "0.005 ms".
  fraction.insert(0, 3 - fraction.size(), '0');
  return Ascii(std::to_string(microseconds / 1000) + '.' + fraction + " ms");
}

}  // namespace

std::u16string TransferFactsText(const TransferFacts& facts) {
  std::u16string text;
  const auto line = [&text](std::u16string_view name, const std::u16string& value) {
    // The separator goes before every line but the first, so the text never ends in a line break.
    if (!text.empty()) text += u"\r\n";
    text.append(name).append(u": ").append(value);
  };
  // Server texts are bytes of any code page; the ANSI code page reads them as the result box
  // reads a response without a declaration.
  line(u"Status", facts.status_line.empty() ? u"no response" : AnsiToWide(facts.status_line));
  if (!facts.http_version.empty()) line(u"HTTP version", Ascii(facts.http_version));
  line(u"Bytes on the wire", Number(facts.header_bytes + facts.body_bytes) + u" (headers " +
                                 Number(facts.header_bytes) + u", body " +
                                 Number(facts.body_bytes) + u")");
  line(u"Bytes decoded", Number(facts.decoded_bytes));
  line(u"Total time", Milliseconds(facts.total_microseconds));
  line(u"Effective URL", AnsiToWide(facts.effective_url));
  if (!facts.content_type.empty()) line(u"Content-Type", AnsiToWide(facts.content_type));
  if (!facts.error.empty()) line(u"Error", AnsiToWide(facts.error));
  return text;
}

std::u16string TransferDetailsText(const TransferFacts& facts) {
  return u"---- Transfer details ----\r\n" + TransferFactsText(facts) + u"\r\n---- end ----";
}
