#include "catalogue/JsonFormat.h"

#include "catalogue/JsonText.h"
#include "platform/Limits.h"

#include <json/writer.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <ostream>
#include <streambuf>
#include <string_view>

namespace {

// A stream's target that appends to a string up to a limit and refuses every byte after the
// first one that would pass it, or that finds no memory. A refused write sets the stream's
// badbit, after which the writer's further output costs next to nothing.
class BoundedText : public std::streambuf {
 public:
  enum class Refusal { None, TooLong, NoMemory };

  BoundedText(std::string& text, std::size_t limit) : m_text(text), m_limit(limit) {}

  Refusal Refused() const { return m_refused; }

 protected:
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    const auto bytes = static_cast<std::size_t>(count);
    if (m_refused != Refusal::None) return 0;
    if (bytes > m_limit - m_text.size()) {
      m_refused = Refusal::TooLong;
      return 0;
    }
    try {
      m_text.append(data, bytes);
    } catch (const std::bad_alloc&) {
      // The stream would take the exception for a failed write and say no more.
      m_refused = Refusal::NoMemory;
      return 0;
    }
    return count;
  }

  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
  }

 private:
  std::string& m_text;
  std::size_t m_limit;
  Refusal m_refused = Refusal::None;
};

const Json::StreamWriterBuilder& WriterSettings() {
  static const Json::StreamWriterBuilder builder = [] {
    Json::StreamWriterBuilder settings;
    settings["indentation"] = "  ";
    settings["emitUTF8"] = true;
    return settings;
  }();
  return builder;
}

std::string MebibytesText(std::size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// The first of the reader's accounts on one line: "* Line 1, Column 9\n  Extra non-whitespace
// after JSON value.\n..." gives "Line 1, Column 9: Extra non-whitespace after JSON value.". A
// message quotes the text it stopped at, which can be long: the line keeps the first bytes.
std::string FirstError(std::string_view errors) {
  constexpr std::size_t kReasonBytes = 200;
  constexpr std::string_view kMarker = "* ";
  if (errors.starts_with(kMarker)) errors.remove_prefix(kMarker.size());
  std::string line(errors.substr(0, errors.find('\n')));
  if (const auto next = errors.find('\n'); next != std::string_view::npos) {
    std::string_view message = errors.substr(next + 1);
    message = message.substr(0, message.find('\n'));
    message.remove_prefix(std::min(message.find_first_not_of(' '), message.size()));
    if (!message.empty()) line += ": " + std::string(message);
  }
  if (line.size() > kReasonBytes) line = line.substr(0, kReasonBytes) + "...";
  return line;
}

// For the reason given when memory ran out, which must not throw again.
void SetReason(std::string& reason, const char* text) noexcept {
  try {
    reason = text;
  } catch (const std::exception&) {
    reason.clear();
  }
}

}  // namespace

JsonFormatOutcome FormatJson(const std::string& text, std::string& formatted, std::string& reason) {
  try {
    if (text.size() > kFormatJsonLimit) {
      reason = "the text is larger than " + MebibytesText(kFormatJsonLimit);
      return JsonFormatOutcome::TooLarge;
    }
    std::string out;
    BoundedText target(out, kFormattedJsonLimit);
    std::string errors;
    const bool read = WithDocument(
        text,
        [&target](const Json::Value& root) {
          std::ostream stream(&target);
          const std::unique_ptr<Json::StreamWriter> writer(WriterSettings().newStreamWriter());
          writer->write(root, &stream);
        },
        JsonRules::Strict, &errors);
    ReturnDocumentMemory();
    if (!read) {
      if (text.empty()) {
        reason = "the text is empty";
        return JsonFormatOutcome::NotJson;
      }
      // The reader throws rather than reports only past its nesting limit or out of memory.
      if (!errors.starts_with("* ")) {
        reason = errors.find("stackLimit") != std::string::npos
                     ? "it nests deeper than " + std::to_string(kMaxJsonNesting) + " levels"
                     : "there is not enough memory to read it";
        return JsonFormatOutcome::TooLarge;
      }
      reason = FirstError(errors);
      return JsonFormatOutcome::NotJson;
    }
    switch (target.Refused()) {
      case BoundedText::Refusal::TooLong:
        reason = "formatted, it would be larger than " + MebibytesText(kFormattedJsonLimit);
        return JsonFormatOutcome::TooLarge;
      case BoundedText::Refusal::NoMemory:
        reason = "there is not enough memory to format it";
        return JsonFormatOutcome::TooLarge;
      case BoundedText::Refusal::None:
        break;
    }
    formatted = std::move(out);
    return JsonFormatOutcome::Formatted;
  } catch (const std::exception&) {
    // Out of memory while reading or writing (JsonCpp's own exceptions derive from
    // std::exception too); the memory went back when the tree was dropped.
    ReturnDocumentMemory();
    SetReason(reason, "there is not enough memory to format it");
    return JsonFormatOutcome::TooLarge;
  }
}
