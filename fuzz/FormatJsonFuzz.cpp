// Format JSON over a hostile response: whatever the bytes, it formats them or says why not,
// and what it formats reads back as the same document, laid out the same way.

#include "catalogue/JsonFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string formatted;
  std::string reason;
  if (FormatJson(text, formatted, reason) != JsonFormatOutcome::Formatted) {
    if (reason.empty() || !formatted.empty()) std::abort();
    return 0;
  }
  std::string again;
  if (FormatJson(formatted, again, reason) != JsonFormatOutcome::Formatted) std::abort();
  if (again != formatted) std::abort();
  return 0;
}
