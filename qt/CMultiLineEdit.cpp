#include "qt/CMultiLineEdit.h"

#include "qt/WideText.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// One turn of the event loop inserts slices for about this long, then lets input and painting
// in. A slice is small enough to lay out in a few milliseconds.
constexpr qint64 kTurnMs = 12;
constexpr std::size_t kSliceChars = 8 * 1024;
// A block longer than this is cut at the start of its last wrapped line.
constexpr int kLongBlockChars = 8 * 1024;

constexpr QChar kBeginningOfFrame(0xFDD0);
constexpr QChar kEndOfFrame(0xFDD1);

// Where a slice of `text` from `from` ends: never between CR and LF, which go in as one line
// break only together, nor between the two halves of a surrogate pair.
std::size_t SliceEnd(const std::u16string& text, std::size_t from) {
  std::size_t end = std::min(text.size(), from + kSliceChars);
  if (end == text.size() || end <= from + 1) return end;
  const bool line_break = text[end - 1] == u'\r' && text[end] == u'\n';
  if (line_break || QChar::isLowSurrogate(text[end])) --end;
  return end;
}

QString Slice(const std::u16string& text, std::size_t from, std::size_t to) {
  return ToQString(std::u16string_view(text).substr(from, to - from));
}

// The text as the document will hold it, each line break as CR LF: CR LF, a lone CR or LF, a
// paragraph separator and the frame marks each make one line break.
QString WithLineBreaks(QStringView text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    const bool line_break = c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator ||
                            c == kBeginningOfFrame || c == kEndOfFrame;
    if (line_break) {
      out += QStringLiteral("\r\n");
    } else {
      out += c;
    }
  }
  return out;
}

// What a copy of plain text gives, as Qt's own copy does.
QString AsPlainText(QString text) {
  for (QChar& c : text) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == kBeginningOfFrame ||
        c == kEndOfFrame) {
      c = u'\n';
    } else if (c == QChar::Nbsp) {
      c = u' ';
    }
  }
  return text;
}

// The box's text from the document's raw text (a paragraph separator between blocks), less the
// box's own cuts, and the texts still on their way, each line break as CR LF.
QString BoxText(const QString& raw, const std::vector<int>& cuts,
                const std::vector<QString>& pending) {
  QString text;
  text.reserve(raw.size() + raw.size() / 16);
  qsizetype from = 0;
  for (const int cut : cuts) {
    text += WithLineBreaks(QStringView(raw).sliced(from, cut - from));
    from = cut + 1;
  }
  text += WithLineBreaks(QStringView(raw).sliced(from));
  for (const QString& slice : pending) text += WithLineBreaks(slice);
  return text;
}

}  // namespace

CMultiLineEdit::CMultiLineEdit(const QString& text, QWidget* parent) : QPlainTextEdit(parent) {
  setWordWrapMode(QTextOption::WrapAnywhere);
  connect(document(), &QTextDocument::contentsChange, this, &CMultiLineEdit::OnContentsChange);
  SetText(text.toStdU16String());
}

void CMultiLineEdit::AppendText(std::u16string text) {
  if (text.empty()) return;
  m_pending.push_back({std::move(text), nullptr});
  // A short text goes in at once; a long one goes on in later turns.
  if (m_pending.size() == 1) AppendForAWhile();
}

void CMultiLineEdit::WhenAppended(std::function<void()> done) {
  if (m_pending.empty()) {
    done();
    return;
  }
  m_pending.push_back({std::u16string(), std::move(done)});
}

void CMultiLineEdit::SetText(std::u16string text) {
  std::deque<Pending> dropped;
  dropped.swap(m_pending);
  m_offset = 0;
  m_cuts.clear();
  clear();
  AppendText(std::move(text));
  // What waited for the dropped texts runs now, in order.
  for (Pending& pending : dropped) {
    if (pending.m_done) pending.m_done();
  }
}

void CMultiLineEdit::Clear() { SetText(std::u16string()); }

QString CMultiLineEdit::Text() const {
  return BoxText(document()->toRawText(), m_cuts, PendingSlices());
}

QMimeData* CMultiLineEdit::createMimeDataFromSelection() const {
  const QTextCursor selection = textCursor();
  const int from = selection.selectionStart();
  const int to = selection.selectionEnd();
  const auto cut = std::lower_bound(m_cuts.begin(), m_cuts.end(), from);
  if (cut == m_cuts.end() || *cut >= to) return QPlainTextEdit::createMimeDataFromSelection();
  auto* copied = new QMimeData;
  copied->setText(AsPlainText(RawText(from, to)));
  return copied;
}

void CMultiLineEdit::ScheduleTurn() {
  if (m_turn_due) return;
  m_turn_due = true;
  QTimer::singleShot(0, this, &CMultiLineEdit::AppendForAWhile);
}

void CMultiLineEdit::AppendForAWhile() {
  m_turn_due = false;
  QElapsedTimer clock;
  clock.start();
  // Appended text can't be undone, and the undo history goes with it.
  setUndoRedoEnabled(false);
  bool inserted = false;
  while (!m_pending.empty() && clock.elapsed() < kTurnMs) {
    Pending& front = m_pending.front();
    if (front.m_done) {
      auto done = std::move(front.m_done);
      m_pending.pop_front();
      done();  // may append or clear again
      continue;
    }
    const std::size_t end = SliceEnd(front.m_text, m_offset);
    InsertAtEnd(Slice(front.m_text, m_offset, end));
    inserted = true;
    m_offset = end;
    if (m_offset == front.m_text.size()) {
      m_pending.pop_front();
      m_offset = 0;
    }
  }
  setUndoRedoEnabled(true);
  if (inserted) {
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
    ensureCursorVisible();
  }
  if (!m_pending.empty()) ScheduleTurn();
}

void CMultiLineEdit::InsertAtEnd(const QString& slice) {
  QTextCursor end(document());
  end.movePosition(QTextCursor::End);
  end.insertText(slice);
  CutLongLastBlock();
}

// The last wrapped line moves to a block of its own, so the lines before it stay where the
// box's width put them. Without a usable layout (a box never shown) the cut goes halfway.
void CMultiLineEdit::CutLongLastBlock() {
  auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document()->documentLayout());
  QTextBlock last = document()->lastBlock();
  while (layout && last.length() > kLongBlockChars) {
    layout->ensureBlockLayout(last);
    const QTextLayout* lines = last.layout();
    int at = lines->lineCount() > 1 ? lines->lineAt(lines->lineCount() - 1).textStart() : 0;
    if (at <= 0) {
      at = kLongBlockChars / 2;
      if (last.text()[at].isLowSurrogate()) --at;
    }
    const int position = last.position() + at;
    QTextCursor cut(document());
    cut.setPosition(position);
    cut.insertBlock();
    m_cuts.push_back(position);
    last = document()->lastBlock();
  }
}

// Keeps the cuts on the separators they stand for while the text changes, by the box or by
// the user. A change that removes and adds as many characters may only have changed formats.
void CMultiLineEdit::OnContentsChange(int position, int removed, int added) {
  auto first = std::lower_bound(m_cuts.begin(), m_cuts.end(), position);
  auto after = std::lower_bound(first, m_cuts.end(), position + removed);
  if (removed == added) {
    first = std::remove_if(first, after, [this](int cut) {
      return document()->characterAt(cut) != QChar::ParagraphSeparator;
    });
    m_cuts.erase(first, after);
    return;
  }
  after = m_cuts.erase(first, after);
  for (auto cut = after; cut != m_cuts.end(); ++cut) *cut += added - removed;
}

QString CMultiLineEdit::RawText(int from, int to) const {
  QTextCursor range(document());
  range.setPosition(from);
  range.setPosition(to, QTextCursor::KeepAnchor);
  QString text = range.selectedText();
  // The cuts inside the range, from the last, so the earlier offsets stay right.
  const auto first = std::lower_bound(m_cuts.begin(), m_cuts.end(), from);
  const auto after = std::lower_bound(first, m_cuts.end(), to);
  for (auto cut = after; cut != first;) {
    --cut;
    text.remove(*cut - from, 1);
  }
  return text;
}

// The document's own text is one copy of its fragments, with a paragraph separator between
// blocks; what makes it the box's text is left to the reader.
std::function<std::u16string()> CMultiLineEdit::CopyText() const {
  return [raw = document()->toRawText(), cuts = m_cuts, pending = PendingSlices()] {
    return BoxText(raw, cuts, pending).toStdU16String();
  };
}

std::vector<QString> CMultiLineEdit::PendingSlices() const {
  std::vector<QString> slices;
  for (const Pending& pending : m_pending) {
    const std::size_t from = &pending == &m_pending.front() ? m_offset : 0;
    slices.push_back(Slice(pending.m_text, from, pending.m_text.size()));
  }
  return slices;
}

std::size_t CMultiLineEdit::TextOffset(int position) const {
  const int block = document()->findBlock(position).blockNumber();
  const auto cuts = std::lower_bound(m_cuts.begin(), m_cuts.end(), position) - m_cuts.begin();
  return static_cast<std::size_t>(position + std::max(block, 0) - 2 * cuts);
}

// The first position whose offset is `offset` or more; TextOffset never decreases.
int CMultiLineEdit::DocumentPosition(std::size_t offset) const {
  int low = 0;
  int high = document()->characterCount() - 1;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (TextOffset(middle) < offset) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

void CMultiLineEdit::Selection(std::size_t& from, std::size_t& to) const {
  const QTextCursor selection = textCursor();
  from = TextOffset(selection.selectionStart());
  to = TextOffset(selection.selectionEnd());
}

void CMultiLineEdit::Select(std::size_t from, std::size_t to) {
  QTextCursor selection(document());
  selection.setPosition(DocumentPosition(from));
  selection.setPosition(DocumentPosition(to), QTextCursor::KeepAnchor);
  setTextCursor(selection);
  ensureCursorVisible();
  setFocus(Qt::OtherFocusReason);
}

std::size_t CMultiLineEdit::InputRoom() const {
  const QTextCursor selection = textCursor();
  const std::size_t all = TextOffset(document()->characterCount() - 1);
  const std::size_t selected =
      TextOffset(selection.selectionEnd()) - TextOffset(selection.selectionStart());
  const std::size_t kept = all - selected;
  return kept >= m_input_limit ? 0 : m_input_limit - kept;
}

void CMultiLineEdit::InsertLineBreak() {
  if (InputRoom() < 2) {
    QApplication::beep();
    return;
  }
  QTextCursor cursor = textCursor();
  cursor.insertText(QStringLiteral("\n"));
  setTextCursor(cursor);
  ensureCursorVisible();
}

// Typed text that would pass the limit is refused with a beep, as the Windows edit does.
void CMultiLineEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  const bool printable = !typed.isEmpty() && typed.front().isPrint();
  const bool control = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0;
  if (printable && !control && !isReadOnly() &&
      InputRoom() < static_cast<std::size_t>(typed.size())) {
    QApplication::beep();
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

bool CMultiLineEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasText();
}

// Only text is taken, and only as much as the limit leaves room for: a pasted line of
// megabytes costs no more than the room it fills.
void CMultiLineEdit::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  const std::size_t room = std::min<std::size_t>(InputRoom(), 1u << 30);
  const QString offered = source->text();
  const qsizetype taken = std::min(offered.size(), static_cast<qsizetype>(room));
  QString text = WithLineBreaks(QStringView(offered).first(taken));
  bool cut = taken < offered.size();
  if (static_cast<std::size_t>(text.size()) > room) {
    qsizetype end = static_cast<qsizetype>(room);
    if (end > 0 && (text[end - 1] == u'\r' || text[end - 1].isHighSurrogate())) --end;
    text.truncate(end);
    cut = true;
  }
  if (cut) QApplication::beep();
  if (text.isEmpty()) return;
  QTextCursor cursor = textCursor();
  cursor.insertText(text);
  setTextCursor(cursor);
  ensureCursorVisible();
}

QMenu* CMultiLineEdit::CreateContextMenu() {
  QMenu* menu = createStandardContextMenu();
  if (m_extend_menu) {
    menu->addSeparator();
    m_extend_menu(*menu);
  }
  return menu;
}

void CMultiLineEdit::contextMenuEvent(QContextMenuEvent* event) {
  const std::unique_ptr<QMenu> menu(CreateContextMenu());
  menu->exec(event->globalPos());
}
