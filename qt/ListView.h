#pragma once

// The list view's columns, its busy state and its tooltips, as Qt's tree widget shows them.

#include <span>
#include <string_view>

class QTreeWidget;

// Deletes every column and every row, then inserts these columns, each as wide as its caption
// plus 15 pixels.
void ResetListView(QTreeWidget& list, std::span<const std::u16string_view> captions);

// Greys the list and shows the busy cursor over it while a fetch it waits for runs, or gives
// both back.
void SetListBusy(QTreeWidget& list, bool busy);

// Shows a cell's whole text as its tooltip when the column is too narrow for it.
void ShowCutCellsAsToolTips(QTreeWidget& list);
