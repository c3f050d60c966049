// The dialog's controls as CDialogFace gives them to the behaviour: each id's Qt widget read,
// written, checked, enabled and focused, and the result box, list view and picture control.

#include "qt/CFileObjLooker.h"
#include "qt/CMultiLineEdit.h"
#include "qt/CQtDialog.h"
#include "qt/ListView.h"
#include "qt/WideText.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QList>
#include <QTreeWidget>

#include <cstddef>
#include <new>
#include <utility>

// Qt hands the text over whole, so the one read that can fail is the one that finds no memory
// for it.
bool CQtDialog::ReadItemText(int id, std::u16string& text) {
  // An unknown id gives a null control, every qobject_cast of null is null, and the read falls
  // through to false with text left as it was.
  QWidget* control = GetDlgItem(id);
  try {
    if (auto* edit = qobject_cast<CMultiLineEdit*>(control)) {
      // The result box and PostData give their text as it stands once every pending append is in,
      // with CR LF line breaks, so a read during a long append already sees all of it.
      text = edit->Text().toStdU16String();
    } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
      text = line->text().toStdU16String();
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
      text = button->text().toStdU16String();
    } else {
      // Labels, the list view and the picture control come here: they have no text to read.
      return false;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void CQtDialog::WriteItemText(int id, std::u16string text) {
  QWidget* control = GetDlgItem(id);
  if (auto* edit = qobject_cast<CMultiLineEdit*>(control)) {
    // Writing a multi-line edit drops any text still being appended and runs what waited for it.
    edit->SetText(std::move(text));
  } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
    line->setText(ToQString(text));
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(ToQString(text));
  }
}

bool CQtDialog::ItemChecked(int id) {
  // Only a QCheckBox counts, and only fully checked: a push button or a partially checked box
  // reads false.
  const auto* check = Item<QCheckBox>(id);
  return check != nullptr && check->checkState() == Qt::Checked;
}

void CQtDialog::CheckItem(int id, bool checked) {
  // On a button that is not checkable, setChecked has no effect.
  if (auto* button = Item<QAbstractButton>(id)) button->setChecked(checked);
}

void CQtDialog::EnableItem(int id, bool enabled) {
  if (QWidget* control = GetDlgItem(id)) control->setEnabled(enabled);
}

void CQtDialog::FocusItem(int id) {
  if (QWidget* control = GetDlgItem(id)) control->setFocus();
}

void CQtDialog::InsertLineBreak(int id) {
  if (auto* edit = Item<CMultiLineEdit>(id)) edit->InsertLineBreak();
}

void CQtDialog::AppendResultText(std::u16string text) {
  // m_result_edit is set only by Create, so this and the other result-box calls need Create to
  // have succeeded.
  m_result_edit->AppendText(std::move(text));
}

void CQtDialog::WhenResultAppended(std::function<void()> done) {
  m_result_edit->WhenAppended(std::move(done));
}

// The copy is taken now but its line breaks are made when it is read, so it may be called later on
// another thread.
std::function<std::u16string()> CQtDialog::CopyResultText() { return m_result_edit->CopyText(); }

// A tooltip breaks its lines at LF alone.
void CQtDialog::SetResultToolTip(std::u16string_view text) {
  m_result_edit->setToolTip(ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void CQtDialog::ResultSelection(std::size_t& from, std::size_t& to) {
  m_result_edit->Selection(from, to);
}

void CQtDialog::SelectResult(std::size_t from, std::size_t to) { m_result_edit->Select(from, to); }

void CQtDialog::ResetList(std::span<const std::u16string_view> captions) {
  ResetListView(*m_list_view, captions);
}

// The rows go in together: the list lays itself out once for all of them.
void CQtDialog::AddListRows(std::vector<ListRow> rows) {
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(rows.size()));
  // Empty cells are left unset rather than given an empty string.
  for (const ListRow& row : rows) {
    auto* item = new QTreeWidgetItem;
    for (std::size_t column = 0; column < row.size(); ++column) {
      if (!row[column].empty()) {
        item->setText(static_cast<int>(column), ToQString(row[column]));
      }
    }
    items.append(item);
  }
  m_list_view->addTopLevelItems(items);
}

void CQtDialog::SetListCell(int row, int column, std::u16string_view text) {
  QTreeWidgetItem* item = m_list_view->topLevelItem(row);
  // A row past the end gives a null item; a column is checked against the header, so column 3 of a
  // three-column list is ignored.
  if (item == nullptr || column < 0 || column >= m_list_view->columnCount()) return;
  item->setText(column, ToQString(text));
}

int CQtDialog::ListRowCount() { return m_list_view->topLevelItemCount(); }

bool CQtDialog::ListRowSelected(int row) {
  const QTreeWidgetItem* item = m_list_view->topLevelItem(row);
  // A row out of range reads as not selected.
  return item != nullptr && item->isSelected();
}

void CQtDialog::SetListBusy(bool busy) { ::SetListBusy(*m_list_view, busy); }

void CQtDialog::LoadPicture(const unsigned char* bytes, int size) {
  m_picture->LoadPicture(bytes, size);
}
