/*
 * Keeps a list view's contents by sending it messages. A reset clears the list and builds columns
 * sized to their captions. Rows are then appended after the existing ones, with drawing suspended
 * until all are in. A single cell is rewritten only inside the existing columns. All text passes
 * through ToWide, and each cell after the first is written as a text-only LVM_SETITEMW.
 */
#include "win32/ListView.h"

#include "win32/WideText.h"

#include <commctrl.h>

#include <string>

namespace {

constexpr int kCaptionMargin = 15;

// Counts the header's items, one per column; 0 when the list has no header.
int ColumnCount(HWND list) {
  const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  return header == nullptr ? 0 : static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
}

void SetCell(HWND list, int row, int column, const std::wstring& text) {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.iSubItem = column;
  item.pszText = const_cast<wchar_t*>(text.c_str());
  SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

}  // namespace

void ResetListView(HWND list, std::span<const std::u16string_view> captions) {
  // Deleting column 0 until the list refuses removes every column, however many there are.
  while (SendMessageW(list, LVM_DELETECOLUMN, 0, 0)) {
  }
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  int index = 0;
  for (std::u16string_view caption : captions) {
    std::wstring text = ToWide(caption);
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = LVCFMT_LEFT;
    // For example, a caption the list measures at 40 pixels gets a 55-pixel column.
    column.cx = static_cast<int>(SendMessageW(list, LVM_GETSTRINGWIDTHW, 0,
                                              reinterpret_cast<LPARAM>(text.c_str()))) +
                kCaptionMargin;
    column.pszText = text.data();
    column.iSubItem = index;
    SendMessageW(list, LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
    ++index;
  }
}

// The list draws once for all the rows.
void AddListViewRows(HWND list, const std::vector<ListRow>& rows) {
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  // New rows start at the current item count, so repeated calls append.
  int index = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (const ListRow& cells : rows) {
    std::wstring first = cells.empty() ? std::wstring() : ToWide(cells.front());
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    item.pszText = first.data();
    const auto row =
        static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    // A failed insert returns -1, and then none of the row's other cells are written.
    for (std::size_t column = 1; row >= 0 && column < cells.size(); ++column) {
      if (!cells[column].empty())
        SetCell(list, row, static_cast<int>(column), ToWide(cells[column]));
    }
    ++index;
  }
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

void SetListViewCell(HWND list, int row, int column, std::u16string_view text) {
  if (column < 0 || column >= ColumnCount(list)) return;
  SetCell(list, row, column, ToWide(text));
}
