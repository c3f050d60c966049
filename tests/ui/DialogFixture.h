#pragma once

// The real main dialog, made as the program makes it and shown, for tests that drive it through
// the face-neutral driver; and what those tests share.

#include "catalogue/Records.h"
#include "catalogue/UserList.h"
#include "tests/support/Environment.h"
#include "tests/ui/DialogDriver.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace pagetap::test {

class ShownDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    m_driver = ShowDialog();
    ASSERT_NE(m_driver, nullptr);
  }

  DialogDriver& Driver() { return *m_driver; }

  std::unique_ptr<DialogDriver> m_driver;
};

// Sets an environment variable for as long as it lives, then restores it.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old_value = old;
    SetEnvironment(name, value.c_str());
  }
  ~ScopedEnvironment() {
    if (m_old_value) {
      SetEnvironment(m_name, m_old_value->c_str());
    } else {
      UnsetEnvironment(m_name);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* m_name;
  std::optional<std::string> m_old_value;
};

// JPEG keeps flat colours nearly, but not exactly: each channel of two 0xRRGGBB values within 24.
inline bool Near(std::uint32_t actual, std::uint32_t expected) {
  constexpr int kTolerance = 24;
  for (int shift : {16, 8, 0}) {
    const int a = static_cast<int>(actual >> shift & 0xFF);
    const int e = static_cast<int>(expected >> shift & 0xFF);
    if (std::abs(a - e) > kTolerance) return false;
  }
  return true;
}

// One column of the list view, row by row.
inline std::vector<std::u16string> ListColumn(DialogDriver& driver, int column) {
  std::vector<std::u16string> cells;
  const int rows = driver.ListRowCount();
  for (int row = 0; row < rows; ++row) cells.push_back(driver.ListCell(row, column));
  return cells;
}

// The nicknames of the catalogue's users, in their order, as the list shows them.
inline std::vector<std::u16string> Nicknames(const UserList& catalogue) {
  std::vector<std::u16string> nicknames;
  for (std::size_t user = 0; user < catalogue.UserCount(); ++user) {
    nicknames.push_back(U16(catalogue.User(user)->m_nickname));
  }
  return nicknames;
}

// Appends a user, "user N" for the Nth, with one video per picture size (one at least), the
// first described as "video_desc of user N"; a size of 0 leaves that picture not downloaded.
inline void AddUser(UserList& catalogue, const std::vector<std::size_t>& picture_sizes) {
  const std::size_t user = catalogue.UserCount();
  auto entry = std::make_unique<UserEntry>();
  entry->m_user = std::make_unique<UserRecord>();
  entry->m_user->m_nickname = "user " + std::to_string(user);
  for (std::size_t video = 0; video < picture_sizes.size(); ++video) {
    entry->m_videos.push_back(std::make_unique<VideoRecord>());
    entry->m_videos.back()->m_video_blog_id = std::to_string(user) + "-" + std::to_string(video);
  }
  entry->m_videos.front()->m_video_desc = "video_desc of " + entry->m_user->m_nickname;
  ASSERT_TRUE(catalogue.AppendUser(std::move(entry)));
  for (std::size_t video = 0; video < picture_sizes.size(); ++video) {
    if (picture_sizes[video] == 0) continue;
    ASSERT_TRUE(catalogue.StorePicture(user, video,
                                       std::vector<unsigned char>(picture_sizes[video], 0xff)));
  }
}

// Readable failure messages for rectangles.
inline void PrintTo(const PixelRect& rect, std::ostream* out) {
  *out << "(" << rect.m_x << ", " << rect.m_y << ", " << rect.m_width << " x " << rect.m_height
       << ")";
}

}  // namespace pagetap::test
