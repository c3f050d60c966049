/*
 * Gives tests the UTF-16 form of a UTF-8 literal, converted by the program's own Utf8ToWide, so
 * expected texts compare directly with what the driver reads from controls.
 */
#include "tests/ui/DialogDriver.h"

#include "http/TextConversions.h"

#include <string>

namespace pagetap::test {

std::u16string U16(std::string_view utf8) {
  std::u16string text;
  Utf8ToWide(std::string(utf8), text);
  return text;
}

}  // namespace pagetap::test
