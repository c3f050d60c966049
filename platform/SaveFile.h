#pragma once

// Saving what the program shows into a file a person names.

#include <string>
#include <string_view>

// Writes `bytes` as the whole file at `path` (UTF-16, as the window's file dialog gives it),
// replacing what was there. The bytes go to a file beside it first, which then takes its name,
// so a failed write leaves the old file and no partial one. False on any failure; no exception
// leaves it.
bool SaveFile(const std::u16string& path, std::string_view bytes);
