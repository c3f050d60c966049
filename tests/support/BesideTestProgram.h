#pragma once

// A path relative to the folder of the running test program. The Windows build's tests find
// what the build made this way: the build tree's own paths mean nothing to Wine.

#ifdef _WIN32
#include <windows.h>
#endif

#include <filesystem>
#include <string>

namespace pagetap::test {

inline std::filesystem::path BesideTestProgram(const std::string& relative) {
#ifdef _WIN32
  std::wstring self(MAX_PATH, L'\0');
  self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  const std::filesystem::path program(self);
#else
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
#endif
  return program.parent_path() / relative;
}

}  // namespace pagetap::test
