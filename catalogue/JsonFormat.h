#pragma once

// Format JSON: a JSON text laid out for a person to read.

#include <string>

enum class JsonFormatOutcome { Formatted, NotJson, TooLarge };

// Pretty-prints the JSON document `text` into `formatted`, two spaces a level, as JsonCpp writes
// it: strings keep their bytes, UTF-8 or not, with only quotes, backslashes and control
// characters escaped; a number that is no integer is written in 17 significant digits, which
// keep its value (0.1 reads 0.10000000000000001). The text must be JSON and nothing else
// (JsonRules::Strict). On NotJson or TooLarge `formatted` is left as it was and `reason` says why
// in one short English line: for NotJson the reader's own account, "Line 1, Column 9: Extra
// non-whitespace after JSON value."; TooLarge when the text is longer than kFormatJsonLimit,
// nests deeper than kMaxJsonNesting, would format to more than kFormattedJsonLimit bytes or
// needs more memory than there is. No exception leaves it.
JsonFormatOutcome FormatJson(const std::string& text, std::string& formatted, std::string& reason);
