/*
 * Gives a test a fresh temporary directory as its current directory for the object's lifetime. The
 * constructor saves the current directory before making and entering the new one. The destructor
 * goes back first and then removes the whole tree, ignoring errors so it never throws.
 */
#include "tests/support/TempCurrentDirectory.h"

#include <stdlib.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace pagetap::test {
namespace {

#ifdef _WIN32
// No mkdtemp here: a random name, made anew until the directory did not exist before.
std::filesystem::path MakeFreshDirectory() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto name = "pagetap-test-" + std::to_string(random());
    const auto path = std::filesystem::temp_directory_path() / name;
    // create_directory returns false when the name already existed, so a clash just tries another
    // random number.
    if (std::filesystem::create_directory(path)) return path;
  }
  throw std::runtime_error("no fresh temporary directory");
}
#else
std::filesystem::path MakeFreshDirectory() {
  std::string name = (std::filesystem::temp_directory_path() / "pagetap-test-XXXXXX").string();
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back('\0');
  // mkdtemp rewrites the XXXXXX in place, hence the writable, NUL-ended copy.
  if (!mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
  return buffer.data();
}
#endif

}  // namespace

TempCurrentDirectory::TempCurrentDirectory()
    : m_previous(std::filesystem::current_path()), m_path(MakeFreshDirectory()) {
  std::filesystem::current_path(m_path);
}

TempCurrentDirectory::~TempCurrentDirectory() {
  std::error_code ignored;
  std::filesystem::current_path(m_previous, ignored);
  std::filesystem::remove_all(m_path, ignored);
}

}  // namespace pagetap::test
