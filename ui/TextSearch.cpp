#include "ui/TextSearch.h"

#include <algorithm>
#include <functional>
#include <string>

std::size_t FindForward(std::u16string_view text, std::u16string_view needle, std::size_t start) {
  if (needle.empty() || needle.size() > text.size()) return std::u16string_view::npos;
  const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
  start = std::min(start, text.size());
  auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), searcher);
  if (found == text.end()) found = std::search(text.begin(), text.end(), searcher);
  if (found == text.end()) return std::u16string_view::npos;
  return static_cast<std::size_t>(found - text.begin());
}

// Searched as the reversed needle in the reversed text: the first match there from the right
// place is the last one here.
std::size_t FindBackward(std::u16string_view text, std::u16string_view needle, std::size_t start) {
  const std::size_t n = text.size();
  const std::size_t m = needle.size();
  if (m == 0 || m > n) return std::u16string_view::npos;
  const std::boyer_moore_horspool_searcher searcher(needle.rbegin(), needle.rend());
  start = std::min(start, n);
  // An occurrence at p ends at p + m in the text and starts at n - p - m in the reversal.
  const std::size_t skip = start + m > n ? 0 : n - start - m + 1;
  auto found =
      std::search(text.rbegin() + static_cast<std::ptrdiff_t>(skip), text.rend(), searcher);
  if (found == text.rend()) found = std::search(text.rbegin(), text.rend(), searcher);
  if (found == text.rend()) return std::u16string_view::npos;
  return n - static_cast<std::size_t>(found - text.rbegin()) - m;
}
