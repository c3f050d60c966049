#include "platform/SaveFile.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// A name beside `target` that no file has: "<name>.part", or "<name>.<n>.part" when a file of
// the person's own already has that name.
std::optional<fs::path> FreeNameBeside(const fs::path& target) {
  constexpr int kTries = 100;
  for (int n = 0; n < kTries; ++n) {
    fs::path candidate = target;
    candidate += n == 0 ? ".part" : "." + std::to_string(n) + ".part";
    std::error_code error;
    if (fs::symlink_status(candidate, error).type() == fs::file_type::not_found) return candidate;
  }
  return std::nullopt;
}

bool WriteWhole(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

}  // namespace

bool SaveFile(const std::u16string& path, std::string_view bytes) {
  try {
    const fs::path target(path);
    const auto beside = FreeNameBeside(target);
    if (!beside) return false;
    std::error_code error;
    if (WriteWhole(*beside, bytes)) {
      fs::rename(*beside, target, error);
      if (!error) return true;
    }
    fs::remove(*beside, error);
    return false;
  } catch (const std::exception&) {
    // A path that does not convert, or no memory for one.
    return false;
  }
}
