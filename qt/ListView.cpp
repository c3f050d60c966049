#include "qt/ListView.h"

#include "qt/WideText.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStringList>
#include <QStyle>
#include <QToolTip>
#include <QTreeWidget>

namespace {

// Lives on the list's viewport, where the tooltip events arrive. A cell holds at most
// kListCellChars characters, so measuring it is cheap.
class CutCellToolTips : public QObject {
 public:
  explicit CutCellToolTips(QTreeWidget& list) : QObject(&list), m_list(list) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return QObject::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = m_list.indexAt(help->pos());
    const QString text = index.data().toString();
    const int margins =
        2 * (m_list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &m_list) + 1);
    const QRect cell = m_list.visualRect(index);
    if (!index.isValid() ||
        m_list.fontMetrics().horizontalAdvance(text) + margins <= cell.width()) {
      QToolTip::hideText();
    } else {
      // Rich text, so that a long cell wraps instead of running off the screen.
      QToolTip::showText(help->globalPos(), QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped()),
                         m_list.viewport(), cell);
    }
    return true;
  }

 private:
  QTreeWidget& m_list;
};

}  // namespace

// Each column is as wide as its caption plus 15 pixels.
void ResetListView(QTreeWidget& list, std::span<const std::u16string_view> captions) {
  list.clear();
  list.setColumnCount(0);
  QStringList headers;
  for (std::u16string_view caption : captions) {
    headers << ToQString(caption);
  }
  list.setHeaderLabels(headers);
  const QFontMetrics metrics = list.fontMetrics();
  for (int column = 0; column < headers.size(); ++column) {
    list.header()->resizeSection(column, metrics.horizontalAdvance(headers[column]) + 15);
  }
}

void SetListBusy(QTreeWidget& list, bool busy) {
  list.setEnabled(!busy);
  if (busy) {
    list.setCursor(Qt::BusyCursor);
  } else {
    list.unsetCursor();
  }
}

void ShowCutCellsAsToolTips(QTreeWidget& list) {
  list.viewport()->installEventFilter(new CutCellToolTips(list));
}
