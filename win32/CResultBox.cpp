#include "win32/CResultBox.h"

#include "win32/WideText.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// One turn inserts slices for at most about this long, then lets the queue's messages in.
constexpr auto kTurn = std::chrono::milliseconds(50);
// Each slice the edit takes in costs a fixed time, plus the wrapping of its text, which grows
// faster than the slice where a line is long: a slice that took longer than this halves, one
// that took less than a quarter of it doubles, within these bounds.
constexpr auto kSliceTime = std::chrono::milliseconds(60);
// The edit wraps a line in time that grows with the square of what is inserted into it (under
// Wine a slice of 32 K units into one long line takes seconds), so slices stay small even
// after fast ones.
constexpr std::size_t kMinSliceUnits = 512;
constexpr std::size_t kMaxSliceUnits = 8 * 1024;

bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Where a slice of `text` from `from` ends: never between CR and LF, which the edit takes as
// one line break only together, nor between the two halves of a surrogate pair.
std::size_t SliceEnd(const std::u16string& text, std::size_t from, std::size_t units) {
  std::size_t end = std::min(text.size(), from + units);
  if (end == text.size() || end <= from + 1) return end;
  const bool line_break = text[end - 1] == u'\r' && text[end] == u'\n';
  if (line_break || IsLowSurrogate(text[end])) --end;
  return end;
}

// The text as the edit will hold it: CR LF, a lone CR and a lone LF each make one line break,
// CR LF, the only one the edit shows as such.
void AppendWithLineBreaks(std::u16string_view text, std::u16string& out) {
  out.reserve(out.size() + text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit == u'\r' || unit == u'\n') {
      if (unit == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out += u"\r\n";
    } else {
      out += unit;
    }
  }
}

}  // namespace

void CResultBox::Attach(HWND edit) {
  m_edit = edit;
  SendMessageW(m_edit, EM_LIMITTEXT, 0, 0);
}

void CResultBox::AppendText(std::u16string text) {
  if (text.empty()) return;
  m_pending.push_back({std::move(text), nullptr});
  if (m_pending.size() == 1) AppendForAWhile();
}

void CResultBox::WhenAppended(std::function<void()> done) {
  if (m_pending.empty()) {
    done();
    return;
  }
  m_pending.push_back({std::u16string(), std::move(done)});
}

void CResultBox::SetText(std::u16string text) {
  std::deque<Pending> dropped;
  dropped.swap(m_pending);
  m_offset = 0;
  SetWindowTextW(m_edit, L"");
  AppendText(std::move(text));
  // What waited for the dropped texts runs now, in order.
  for (Pending& pending : dropped) {
    if (pending.m_done) pending.m_done();
  }
}

bool CResultBox::ReadText(std::u16string& text) const {
  try {
    text = CopyText()();
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// What the edit shows is copied now, as are the texts still on their way; their line breaks
// are made by the reader, on the reader's thread. Without memory for the copy the reader gets
// std::bad_alloc.
std::function<std::u16string()> CResultBox::CopyText() const {
  struct Copy {
    std::u16string m_shown;
    std::vector<std::u16string> m_pending;
  };
  try {
    auto copy = std::make_shared<Copy>();
    if (ReadWindowText(m_edit, copy->m_shown)) {
      for (std::u16string_view pending : PendingTexts()) copy->m_pending.emplace_back(pending);
      return [copy = std::shared_ptr<const Copy>(std::move(copy))] {
        std::u16string text = copy->m_shown;
        for (const std::u16string& pending : copy->m_pending) AppendWithLineBreaks(pending, text);
        return text;
      };
    }
  } catch (const std::bad_alloc&) {
  }
  return []() -> std::u16string { throw std::bad_alloc(); };
}

std::vector<std::u16string_view> CResultBox::PendingTexts() const {
  std::vector<std::u16string_view> texts;
  for (const Pending& pending : m_pending) {
    const std::size_t from = &pending == &m_pending.front() ? m_offset : 0;
    texts.push_back(std::u16string_view(pending.m_text).substr(from));
  }
  return texts;
}

bool CResultBox::AppendForAWhile() {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + kTurn;
  bool inserted = false;
  // A slice is not started when one as long as the last would not end within the turn.
  auto last_slice = Clock::duration::zero();
  while (!m_pending.empty() && (!inserted || Clock::now() + last_slice < until)) {
    Pending& front = m_pending.front();
    if (front.m_done) {
      auto done = std::move(front.m_done);
      m_pending.pop_front();
      done();  // may append or replace the text again
      continue;
    }
    const std::size_t end = SliceEnd(front.m_text, m_offset, m_slice_units);
    const auto started = Clock::now();
    InsertAtEnd(std::u16string_view(front.m_text).substr(m_offset, end - m_offset));
    last_slice = Clock::now() - started;
    AdaptSlice(last_slice);
    inserted = true;
    m_offset = end;
    if (m_offset == front.m_text.size()) {
      m_pending.pop_front();
      m_offset = 0;
    }
  }
  if (inserted) SendMessageW(m_edit, EM_SCROLLCARET, 0, 0);
  return !m_pending.empty();
}

void CResultBox::AdaptSlice(std::chrono::steady_clock::duration took) {
  if (took > kSliceTime) m_slice_units = std::max(kMinSliceUnits, m_slice_units / 2);
  if (took < kSliceTime / 4) m_slice_units = std::min(kMaxSliceUnits, m_slice_units * 2);
}

// The selection goes to the end first, so the text lands there whatever the user selected.
void CResultBox::InsertAtEnd(std::u16string_view slice) {
  std::u16string text;
  AppendWithLineBreaks(slice, text);
  const auto end = static_cast<WPARAM>(GetWindowTextLengthW(m_edit));
  SendMessageW(m_edit, EM_SETSEL, end, static_cast<LPARAM>(end));
  SendMessageW(m_edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
}
