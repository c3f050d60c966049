#pragma once

// The list view's three sets of columns, and what its picture size column shows. Each view is
// built whole: every column and every row goes first.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

enum class ListColumnSet {
  UserView,   // name, picture size, a column never filled, the first video's description
  VideoView,  // intro, picture size, a column never filled
  Fetching,   // while a top list is on its way
};

std::span<const std::u16string_view> ListColumnCaptions(ListColumnSet set);

// A picture's size in whole kilobytes, the remainder dropped.
std::u16string Kilobytes(std::int32_t bytes);
