#pragma once

// The list view, driven by its messages: columns as wide as their captions, rows of text.

#include "ui/CDialogFace.h"

#include <windows.h>

#include <span>
#include <string_view>
#include <vector>

// Deletes every column and every row, then inserts left-aligned columns with these captions,
// each as wide as the list's string width of its caption plus 15 pixels.
void ResetListView(HWND list, std::span<const std::u16string_view> captions);

// Appends the rows; an empty cell is not written.
void AddListViewRows(HWND list, const std::vector<ListRow>& rows);

// A cell the list does not have is left alone.
void SetListViewCell(HWND list, int row, int column, std::u16string_view text);
