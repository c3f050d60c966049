#pragma once

// The result box: a multi-line edit that takes in long texts without stopping the window. An
// appended text goes in at the end slice by slice, one short turn at a time while the message
// queue is empty, so input and painting come first; a slice is as long as the edit takes in
// quickly. CR LF, a lone CR and a lone LF each make a line break in the box, as CR LF.

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CResultBox {
 public:
  CResultBox() = default;
  CResultBox(const CResultBox&) = delete;
  CResultBox& operator=(const CResultBox&) = delete;

  // Takes the edit over, with no limit on its text but the control's own.
  void Attach(HWND edit);

  // Appends `text` at the end, whatever is selected, without undo; texts go in in the order
  // given, and the caret follows them into view. The first turn is taken at once.
  void AppendText(std::u16string text);
  // Runs `done` once every text appended before it is in; at once when none is on its way.
  void WhenAppended(std::function<void()> done);
  bool Appending() const { return !m_pending.empty(); }

  // Replaces the whole text; what was still on its way is dropped, and what waited for it runs.
  void SetText(std::u16string text);

  // The text as it stands once every append is in. False when there is no memory for it.
  bool ReadText(std::u16string& text) const;
  // A copy of that text taken now, to be read later on any thread.
  std::function<std::u16string()> CopyText() const;

  // One turn of slices; true while more is on its way.
  bool AppendForAWhile();

 private:
  struct Pending {
    std::u16string m_text;
    std::function<void()> m_done;  // set on the markers WhenAppended queues
  };

  std::vector<std::u16string_view> PendingTexts() const;
  void InsertAtEnd(std::u16string_view slice);
  void AdaptSlice(std::chrono::steady_clock::duration took);

  HWND m_edit = nullptr;
  std::deque<Pending> m_pending;
  std::size_t m_offset = 0;  // of m_pending.front().m_text already in
  std::size_t m_slice_units = 8 * 1024;
};
