#pragma once

// The window as the dialog's behaviour sees it: what CMainDlg asks of dialog template 129's
// controls, named by their ids, and of the window around them. Each face implements it over
// its own toolkit's controls and routes that toolkit's events into CMainDlg. Every call comes
// on the UI thread.

#include "platform/Notices.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One list row's cells, from column 0; a row may have fewer cells than the list has columns.
using ListRow = std::vector<std::u16string>;

class CDialogFace {
 public:
  CDialogFace() = default;
  CDialogFace(const CDialogFace&) = delete;
  CDialogFace& operator=(const CDialogFace&) = delete;

  // The window. Centred on the work area of its screen and kept inside it; icon 128 as its big
  // and small icon; the dialog's keyboard rules on and off; where workers' notices go.
  virtual void CentreOnWorkArea() = 0;
  virtual void SetDialogIcons() = 0;
  virtual void AddMessageFilter() = 0;
  virtual void RemoveMessageFilter() = 0;
  virtual NoticeSink WorkerNoticeSink() = 0;
  virtual void SetCaption(std::u16string_view text) = 0;
  virtual void InvalidateDialog() = 0;
  // Hides and destroys the window, which then runs CMainDlg::OnDestroy; once only.
  virtual void DestroyDialog() = 0;
  // Ends the message loop with `exit_code`.
  virtual void QuitLoop(int exit_code) = 0;

  // The system around the window. A message box with the information icon and an OK button,
  // owned by the dialog; the clipboard's Unicode text, false when it holds none or is busy.
  virtual void Beep() = 0;
  virtual void ShowInformation(std::u16string_view text) = 0;
  virtual void DebugOutput(std::u16string_view text) = 0;
  virtual bool ReadClipboardText(std::u16string& text) = 0;
  virtual void WriteClipboardText(std::u16string_view text) = 0;

  // Controls by id. Line breaks in an edit's text are CR LF. A read that cannot get the text
  // (no memory for it) returns false and leaves `text` as it was.
  virtual bool ReadItemText(int id, std::u16string& text) = 0;
  virtual void WriteItemText(int id, std::u16string text) = 0;
  virtual bool ItemChecked(int id) = 0;  // a check box partly checked is not checked
  virtual void CheckItem(int id, bool checked) = 0;
  virtual void EnableItem(int id, bool enabled) = 0;
  virtual void FocusItem(int id) = 0;
  // Replaces the selection of multi-line edit `id` with a line break, as typing one would.
  virtual void InsertLineBreak(int id) = 0;

  // The result box. A text goes in at the end, whatever is selected, without undo; texts go in
  // in order. `done` runs once every text appended before it is in: at once, or later when
  // the face takes a long text in over several turns of its loop.
  virtual void AppendResultText(std::u16string text) = 0;
  virtual void WhenResultAppended(std::function<void()> done) = 0;
  // A copy of the result box's text as ReadItemText gives it, taken at once; reading the copy,
  // which may take long for a long text, is left to the caller, on any thread.
  virtual std::function<std::u16string()> CopyResultText() = 0;
  // The result box's tooltip; an empty text shows none.
  virtual void SetResultToolTip(std::u16string_view text) = 0;
  // The result box's selection, in UTF-16 units of its text as ReadItemText gives it (CR LF
  // line breaks): read, or set, highlighted, scrolled into view and given the focus.
  virtual void ResultSelection(std::size_t& from, std::size_t& to) = 0;
  virtual void SelectResult(std::size_t from, std::size_t to) = 0;
  // Small modal questions owned by the dialog: the text to find, `text` offered first; where
  // to save, `name` offered as the file's name. False when the person cancels.
  virtual bool AskFindText(std::u16string& text) = 0;
  virtual bool AskSavePath(std::u16string_view name, std::u16string& path) = 0;

  // The list view. ResetList deletes every column and every row, then inserts these columns,
  // each as wide as the list's string width of its caption plus 15 pixels. A cell the list
  // does not have is left alone. Busy: greyed, with the busy cursor where the face has one.
  virtual void ResetList(std::span<const std::u16string_view> captions) = 0;
  virtual void AddListRows(std::vector<ListRow> rows) = 0;
  virtual void SetListCell(int row, int column, std::u16string_view text) = 0;
  virtual int ListRowCount() = 0;
  virtual bool ListRowSelected(int row) = 0;
  virtual void SetListBusy(bool busy) = 0;

  // The picture control: decodes a copy of the bytes and shows them stretched, or its empty
  // state when they are no picture. Null bytes or size 0 change nothing.
  virtual void LoadPicture(const unsigned char* bytes, int size) = 0;

 protected:
  ~CDialogFace() = default;
};
