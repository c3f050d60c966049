#include "qt/Controls.h"

#include "platform/Limits.h"
#include "qt/CFileObjLooker.h"
#include "qt/CMultiLineEdit.h"
#include "ui/ControlNames.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTreeWidget>
#include <QValidator>

#include <algorithm>

namespace {

constexpr const char* kIdProperty = "controlId";

QWidget* CreateButton(const ControlTemplate& control, QWidget* dialog) {
  const QString text = QString::fromUtf8(control.m_text);
  if (control.m_style & AutoCheckBox) return new QCheckBox(text, dialog);
  auto* button = new QPushButton(text, dialog);
  button->setAutoDefault(false);
  button->setDefault((control.m_style & DefaultButton) != 0);
  return button;
}

// A single-line edit keeps the first line of a text pasted or dropped into it: input goes in
// before the caret, so the first line break there starts what the input brings beyond its
// first line.
class FirstLineOnly : public QValidator {
 public:
  using QValidator::QValidator;

  State validate(QString& input, int& position) const override {
    const auto is_break = [](QChar c) {
      return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator;
    };
    const auto found = std::find_if(input.cbegin(), input.cend(), is_break);
    if (found == input.cend()) return Acceptable;
    const auto at = static_cast<int>(found - input.cbegin());
    if (at < position) {
      input.remove(at, position - at);
      position = at;
    } else {
      input.truncate(at);
    }
    return Acceptable;
  }
};

QWidget* CreateEdit(const ControlTemplate& control, QWidget* dialog) {
  const QString text = QString::fromUtf8(control.m_text);
  if (!(control.m_style & MultiLine)) {
    auto* edit = new QLineEdit(text, dialog);
    edit->setFrame((control.m_style & Border) != 0);
    edit->setMaxLength(static_cast<int>(kTypedTextLimit));
    edit->setValidator(new FirstLineOnly(edit));
    return edit;
  }
  // A multi-line edit without a horizontal scroll bar wraps its lines. Tab and Enter belong
  // to the dialog, as in any dialog box.
  auto* edit = new CMultiLineEdit(text, dialog);
  edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  edit->setTabChangesFocus(true);
  edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit->setVerticalScrollBarPolicy((control.m_style & VScroll) ? Qt::ScrollBarAlwaysOn
                                                               : Qt::ScrollBarAsNeeded);
  if (!(control.m_style & Border)) edit->setFrameShape(QFrame::NoFrame);
  return edit;
}

QWidget* CreateStatic(const ControlTemplate& control, QWidget* dialog) {
  if (control.m_style & OwnerDraw) return new CFileObjLooker(dialog);
  auto* label = new QLabel(QString::fromUtf8(control.m_text), dialog);
  // Static text sits at the top of its rectangle.
  Qt::Alignment horizontal = Qt::AlignLeft;
  if (control.m_style & CentredText) horizontal = Qt::AlignHCenter;
  if (control.m_style & RightText) horizontal = Qt::AlignRight;
  label->setAlignment(horizontal | Qt::AlignTop);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// The list's header. Qt measures every header section in bold, for headers that draw the
// sections of selected columns in bold; this one never does, so it is measured in the font it
// is drawn in. That spares the window loading the bold faces of its fonts, some megabytes of
// them for the Chinese captions, at start.
class ListHeader : public QHeaderView {
 public:
  explicit ListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

 protected:
  QSize sectionSizeFromContents(int logical_index) const override {
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = logical_index;
    option.text = model()->headerData(logical_index, orientation(), Qt::DisplayRole).toString();
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
  }
};

// A report view: one row per entry, never sorted, several rows selectable at once.
QWidget* CreateListView(const ControlTemplate& control, QWidget* dialog) {
  auto* list = new QTreeWidget(dialog);
  list->setHeader(new ListHeader(list));
  list->setRootIsDecorated(false);
  list->setItemsExpandable(false);
  list->setUniformRowHeights(true);
  list->setSortingEnabled(false);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setHeaderHidden(!(control.m_style & ReportView));
  list->header()->setStretchLastSection(false);
  list->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  list->header()->setSectionsMovable(false);
  if (!(control.m_style & Border)) list->setFrameShape(QFrame::NoFrame);
  return list;
}

}  // namespace

QWidget* CreateControl(const ControlTemplate& control, QWidget* dialog, DialogBaseUnits units) {
  QWidget* widget = nullptr;
  switch (control.m_class) {
    case ControlClass::Button:
      widget = CreateButton(control, dialog);
      break;
    case ControlClass::Edit:
      widget = CreateEdit(control, dialog);
      break;
    case ControlClass::Static:
      widget = CreateStatic(control, dialog);
      break;
    case ControlClass::ListView:
      widget = CreateListView(control, dialog);
      break;
  }
  widget->setProperty(kIdProperty, control.m_id);
  widget->setGeometry(MapDialogRect(control.m_rect, units));
  // Tab stops take the focus from the keyboard; the other controls only from a click.
  if (control.m_style & TabStop) {
    widget->setFocusPolicy(Qt::StrongFocus);
  } else if (widget->focusPolicy() != Qt::NoFocus) {
    widget->setFocusPolicy(Qt::ClickFocus);
  }
  return widget;
}

void NameControls(const std::vector<QWidget*>& controls) {
  for (std::size_t i = 0; i + 1 < controls.size(); ++i) {
    auto* label = qobject_cast<QLabel*>(controls[i]);
    QWidget* edit = controls[i + 1];
    const bool is_edit = qobject_cast<QLineEdit*>(edit) || qobject_cast<QPlainTextEdit*>(edit);
    if (label == nullptr || !is_edit) continue;
    label->setBuddy(edit);
    edit->setAccessibleName(label->text());
  }
  for (const ControlName& unlabelled : kUnlabelledControlNames) {
    for (QWidget* control : controls) {
      if (ControlId(control) == unlabelled.m_id) {
        control->setAccessibleName(QString::fromUtf8(unlabelled.m_name));
      }
    }
  }
}

int ControlId(const QWidget* widget) { return widget->property(kIdProperty).toInt(); }
