#pragma once

// The dialog's multi-line edit (the result box and PostData). It wraps long words anywhere, as
// a Windows edit control breaks a word that does not fit, and it takes in long texts without
// stopping the window: an appended text goes in slice by slice over several turns of the event
// loop, and a line longer than a few thousand characters is held in the document as several
// blocks, cut where the box wraps it anyway, because Qt lays a block out whole each time it
// changes. Those cuts are the box's own: they are not part of its text, nor of what is copied.

#include <QPlainTextEdit>
#include <QString>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class QContextMenuEvent;
class QKeyEvent;
class QMenu;
class QMimeData;

class CMultiLineEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  CMultiLineEdit(const QString& text, QWidget* parent);

  // Appends `text` at the end, whatever is selected, without undo; texts go in in the order
  // given, and the caret follows them into view. The box keeps the text until it is all in.
  void AppendText(std::u16string text);
  // Runs `done` once every text appended before it is in; at once when none is on its way.
  void WhenAppended(std::function<void()> done);
  bool Appending() const { return !m_pending.empty(); }

  // Replaces the whole text; what was still on its way is dropped, and what waited for it runs.
  void SetText(std::u16string text);
  void Clear();

  // The text as it stands once every append is in, each line break as CR LF.
  QString Text() const;
  // A copy of that text made now, to be read later on any thread: the document's own text
  // and what is still on its way are copied at once, the line breaks are made when it is read.
  std::function<std::u16string()> CopyText() const;

  // The selection, and a new one highlighted and scrolled into view, in UTF-16 units of
  // Text(); a selection past what is in the document ends at its end.
  void Selection(std::size_t& from, std::size_t& to) const;
  void Select(std::size_t from, std::size_t to);

  // What a person may type or paste, in UTF-16 units of Text(), as a Windows edit limits it;
  // texts the program sets or appends are not limited. No limit until one is set.
  void SetInputLimit(std::size_t units) { m_input_limit = units; }
  // A line break where the caret is, replacing the selection, as typed.
  void InsertLineBreak();

  // Adds the dialog's own entries to the box's context menu, after the standard ones.
  void SetMenuExtension(std::function<void(QMenu&)> extend) { m_extend_menu = std::move(extend); }
  // The context menu as a right click opens it; the caller owns it.
  QMenu* CreateContextMenu();

 protected:
  QMimeData* createMimeDataFromSelection() const override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  struct Pending {
    std::u16string m_text;
    std::function<void()> m_done;  // set on the markers WhenAppended queues
  };

  void ScheduleTurn();
  void AppendForAWhile();
  void InsertAtEnd(const QString& slice);
  void CutLongLastBlock();
  void OnContentsChange(int position, int removed, int added);
  // What is still on its way, as it stands.
  std::vector<QString> PendingSlices() const;
  // The document's characters in [from, to) without the box's own cuts.
  QString RawText(int from, int to) const;
  // Between document positions and units of Text(): a block separator is a line break, two
  // units, or one of the box's cuts, none.
  std::size_t TextOffset(int position) const;
  int DocumentPosition(std::size_t offset) const;
  // Units of Text() that input replacing the selection may add.
  std::size_t InputRoom() const;

  std::deque<Pending> m_pending;
  std::size_t m_offset = 0;  // of m_pending.front().m_text already in
  bool m_turn_due = false;
  std::vector<int> m_cuts;  // positions of the block separators the box put in, ascending
  std::size_t m_input_limit = static_cast<std::size_t>(-1);
  std::function<void(QMenu&)> m_extend_menu;
};
