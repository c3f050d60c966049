/*
 * Caption sets for the list view's three column layouts, and the kilobyte text shown in its
 * picture size column.
 */
#include "ui/ListColumns.h"

#include <array>

namespace {

constexpr std::array<std::u16string_view, 4> kUserColumns = {u"  name        ", u"大小", u"查看   ",
                                                             u"desc              "};
constexpr std::array<std::u16string_view, 3> kVideoColumns = {u"  video_intro", u"大小",
                                                              u"查看   "};
constexpr std::array<std::u16string_view, 2> kFetchingColumns = {u"  video_intro", u"大小"};

}  // namespace

// A value outside the three cases falls through to the fetching columns, as Fetching does.
std::span<const std::u16string_view> ListColumnCaptions(ListColumnSet set) {
  switch (set) {
    case ListColumnSet::UserView:
      return kUserColumns;
    case ListColumnSet::VideoView:
      return kVideoColumns;
    case ListColumnSet::Fetching:
      break;
  }
  return kFetchingColumns;
}

std::u16string Kilobytes(std::int32_t bytes) {
  // Integer division drops the remainder: 1536 bytes gives "1", 1023 gives "0".
  const std::string digits = std::to_string(bytes / 1024);
  return {digits.begin(), digits.end()};  // digits are ASCII
}
