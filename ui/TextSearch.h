#pragma once

// Finding a text in the result box's text, exactly as typed, wrapping around its ends.

#include <cstddef>
#include <string_view>

// Forward: the first occurrence of `needle` that starts at `start` or later, else the first in
// the whole text. Backward: the last occurrence that starts before `start`, else the last in
// the whole text. npos when there is none, or the needle is empty.
std::size_t FindForward(std::u16string_view text, std::u16string_view needle, std::size_t start);
std::size_t FindBackward(std::u16string_view text, std::u16string_view needle, std::size_t start);
