/*
 * Tests SaveFile against a temporary current directory. One case writes bytes with an embedded NUL
 * and CRLF to a file with a non-ASCII name, then overwrites it with shorter and then empty
 * contents. A ".part" file already sitting beside the target must survive untouched. The other
 * case checks that failed saves leave the directory as it was.
 */
#include "platform/SaveFile.h"
#include "tests/support/TempCurrentDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

using pagetap::test::TempCurrentDirectory;

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Binary mode keeps CRLF and NUL bytes exactly as stored.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::set<fs::path> Names(const fs::path& directory) {
  std::set<fs::path> names;
  // Only filenames are kept, so sets compare without the temporary directory's prefix.
  for (const auto& entry : fs::directory_iterator(directory)) names.insert(entry.path().filename());
  return names;
}

// Every byte lands as it was, under a name in any script; the file is replaced whole, and the
// file written beside it first takes a name no file of the person's own has.
TEST(SaveFile, WritesTheWholeFileUnderItsNameAndNothingBeside) {
  const TempCurrentDirectory directory;
  const fs::path target = directory.Path() / u"结果 ファイル.txt";
  // The length 8 is given explicitly because the literal holds a NUL that would otherwise end it.
  const std::string bytes = std::string("\xE4\xB8\xAD\0\xD6\xD0\r\n", 8) + std::string(70000, 'x');
  WriteFile(fs::path(target) += ".part", "the person's own");

  ASSERT_TRUE(SaveFile(target.u16string(), bytes));
  EXPECT_TRUE(ReadFile(target) == bytes);
  // A shorter save must drop the old tail, showing the file is replaced whole.
  ASSERT_TRUE(SaveFile(target.u16string(), "short"));
  EXPECT_EQ(ReadFile(target), "short");
  ASSERT_TRUE(SaveFile(target.u16string(), ""));
  EXPECT_EQ(ReadFile(target), "");
  EXPECT_EQ(ReadFile(fs::path(target) += ".part"), "the person's own");
  EXPECT_EQ(Names(directory.Path()),
            (std::set<fs::path>{target.filename(), fs::path(target.filename()) += ".part"}));
}

TEST(SaveFile, AFailedSaveLeavesNothingBehind) {
  const TempCurrentDirectory directory;
  // The parent folder "missing" does not exist.
  EXPECT_FALSE(SaveFile((directory.Path() / "missing" / "out.txt").u16string(), "bytes"));
  fs::create_directory(directory.Path() / "folder");
  EXPECT_FALSE(SaveFile((directory.Path() / "folder").u16string(), "bytes"))
      << "a folder is not replaced by a file";
  EXPECT_TRUE(fs::is_directory(directory.Path() / "folder"));
  // Nothing beyond the folder remains, so no partial file was left.
  EXPECT_EQ(Names(directory.Path()), std::set<fs::path>{"folder"});
}

}  // namespace
