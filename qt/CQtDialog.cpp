#include "qt/CQtDialog.h"

#include "platform/Limits.h"
#include "qt/CFileObjLooker.h"
#include "qt/CMultiLineEdit.h"
#include "qt/Controls.h"
#include "qt/DialogUnits.h"
#include "qt/ListView.h"
#include "qt/WideText.h"
#include "qt/WorkerNoticeEvent.h"
#include "ui/ControlIds.h"
#include "ui/DialogTemplate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDebug>
#include <QFileDialog>
#include <QIcon>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

#include <map>
#include <new>

CQtDialog::CQtDialog() : QWidget(nullptr, Qt::Window) {}

CQtDialog::~CQtDialog() { DestroyDialog(); }

bool CQtDialog::Create() {
  // Without a screen Qt cannot make the window at all.
  if (QGuiApplication::primaryScreen() == nullptr) return false;
  try {
    // Caption, system menu, minimise box; no maximise box and no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8(kDialogCaption));
    // A smaller font on a screen too small for the dialog. The frame is not known before the
    // window is shown: room for a title bar and borders is kept instead.
    constexpr QSize kFrameAllowance(16, 48);
    setFont(FittingDialogFont(QApplication::font(), screen()->availableGeometry().size(),
                              kFrameAllowance));
    const DialogBaseUnits units = BaseUnitsOf(font());
    setFixedSize(DialogUnitsToPixelsX(kDialogWidth, units),
                 DialogUnitsToPixelsY(kDialogHeight, units));
    // Made in template order, which is also the order Tab walks.
    for (const ControlTemplate& control : kDialogControls) {
      m_controls.push_back(CreateControl(control, this, units));
    }
    NameControls(m_controls);
    m_list_view = Item<QTreeWidget>(IDC_LIST);
    m_result_edit = Item<CMultiLineEdit>(IDC_RESULT);
    m_picture = Item<CFileObjLooker>(IDC_PICTURE);
    ShowCutCellsAsToolTips(*m_list_view);
    m_result_edit->SetMenuExtension([this](QMenu& menu) { AddResultTools(menu); });
    Item<CMultiLineEdit>(IDC_POSTDATA)->SetInputLimit(kTypedTextLimit);
    m_window_alive = true;
    RouteMessages();
    m_dialog.OnInitDialog();
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

QWidget* CQtDialog::GetDlgItem(int id) const {
  for (QWidget* control : m_controls) {
    if (ControlId(control) == id) return control;
  }
  return nullptr;
}

// Buttons and check boxes send their id as a command; the list's clicks are its notifications.
void CQtDialog::RouteMessages() {
  for (QWidget* control : m_controls) {
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (button == nullptr) continue;
    const int id = ControlId(control);
    connect(button, &QAbstractButton::clicked, this, [this, id] { m_dialog.OnCommand(id); });
  }
  connect(m_list_view, &QAbstractItemView::clicked, this,
          [this] { m_dialog.OnListNotify(ListNotification::Click); });
  connect(m_list_view, &QAbstractItemView::doubleClicked, this,
          [this] { m_dialog.OnListNotify(ListNotification::DoubleClick); });
}

// Centred on the work area of the dialog's screen, then kept inside it: pushed back from the
// right and bottom edges first, so that the left and top edges win on a small screen. The
// frame is not known before the window is shown, so the client area is what gets centred.
void CQtDialog::CentreOnWorkArea() {
  const QRect work = screen()->availableGeometry();
  int left = work.x() + work.width() / 2 - width() / 2;
  int top = work.y() + work.height() / 2 - height() / 2;
  if (left + width() > work.x() + work.width()) left = work.x() + work.width() - width();
  if (left < work.x()) left = work.x();
  if (top + height() > work.y() + work.height()) top = work.y() + work.height() - height();
  if (top < work.y()) top = work.y();
  move(left, top);
}

// Icon 128 is the SVG in the program's resources, drawn at whatever size the desktop asks for.
// It is the window manager's, not part of the first frame, and its plugin and renderer take a
// few milliseconds: it is set once the window has painted, or at once for a window that starts
// minimised.
void CQtDialog::SetDialogIcons() {
  Q_INIT_RESOURCE(pagetap);
  m_icon_due = true;
}

void CQtDialog::SetWindowIcon() { setWindowIcon(QIcon(QStringLiteral(":/pagetap.svg"))); }

void CQtDialog::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (m_icon_due && isMinimized()) {
    m_icon_due = false;
    SetWindowIcon();
  }
}

// Stands in for the message filter: the dialog's keyboard rules (eventFilter).
void CQtDialog::AddMessageFilter() { qApp->installEventFilter(this); }

void CQtDialog::RemoveMessageFilter() { qApp->removeEventFilter(this); }

NoticeSink CQtDialog::WorkerNoticeSink() { return NoticeSinkFor(this); }

void CQtDialog::SetCaption(std::u16string_view text) { setWindowTitle(ToQString(text)); }

void CQtDialog::InvalidateDialog() { update(); }

void CQtDialog::DestroyDialog() {
  if (!m_window_alive) return;
  m_window_alive = false;
  hide();
  m_dialog.OnDestroy();
}

void CQtDialog::QuitLoop(int exit_code) { QCoreApplication::exit(exit_code); }

void CQtDialog::Beep() { QApplication::beep(); }

void CQtDialog::ShowInformation(std::u16string_view text) {
  QMessageBox::information(this, QString(), ToQString(text));
}

void CQtDialog::DebugOutput(std::u16string_view text) { qDebug().noquote() << ToQString(text); }

void CQtDialog::WriteClipboardText(std::u16string_view text) {
  QGuiApplication::clipboard()->setText(ToQString(text));
}

bool CQtDialog::AskFindText(std::u16string& text) {
  bool accepted = false;
  const QString found =
      QInputDialog::getText(this, QStringLiteral("Find"), QStringLiteral("Find what:"),
                            QLineEdit::Normal, ToQString(text), &accepted);
  if (!accepted || found.isEmpty()) return false;
  text = found.toStdU16String();
  return true;
}

bool CQtDialog::AskSavePath(std::u16string_view name, std::u16string& path) {
  const QString chosen =
      QFileDialog::getSaveFileName(this, QStringLiteral("Save as"), ToQString(name));
  if (chosen.isEmpty()) return false;
  path = chosen.toStdU16String();
  return true;
}

QMenu* CQtDialog::ResultContextMenu() { return m_result_edit->CreateContextMenu(); }

// The dialog's entries, each submenu made where its first entry comes.
void CQtDialog::AddResultTools(QMenu& menu) {
  std::map<std::u16string_view, QMenu*> submenus;
  for (const ResultMenuEntry& entry : m_dialog.ResultMenu()) {
    QMenu* into = &menu;
    if (!entry.m_submenu.empty()) {
      QMenu*& submenu = submenus[entry.m_submenu];
      if (submenu == nullptr) submenu = menu.addMenu(ToQString(entry.m_submenu));
      into = submenu;
    }
    QString text = ToQString(entry.m_text);
    if (!entry.m_shortcut.empty()) text += u'\t' + ToQString(entry.m_shortcut);
    QAction* action = into->addAction(text);
    action->setEnabled(entry.m_enabled);
    const ResultCommand command = entry.m_command;
    connect(action, &QAction::triggered, this,
            [this, command] { m_dialog.OnResultCommand(command); });
  }
}

bool CQtDialog::ReadClipboardText(std::u16string& text) {
  const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
  if (offered == nullptr || !offered->hasText()) return false;
  text = offered->text().toStdU16String();
  return true;
}

// The close box is Cancel, as the dialog manager makes it.
void CQtDialog::closeEvent(QCloseEvent* event) {
  event->ignore();
  m_dialog.OnCommand(IDCANCEL);
}

// Notices still queued when the window was destroyed are dropped with it.
bool CQtDialog::event(QEvent* event) {
  if (event->type() == QEvent::Paint && m_icon_due) {
    m_icon_due = false;
    QTimer::singleShot(0, this, &CQtDialog::SetWindowIcon);
  }
  AcquirePostedEvents();  // as the keyboard filter does, which goes with the window
  if (event->type() != WorkerNoticeEvent::kType) return QWidget::event(event);
  const auto* notice = static_cast<WorkerNoticeEvent*>(event);
  if (m_window_alive) m_dialog.OnWorkerNotice(notice->WParam(), notice->Code());
  return true;
}

namespace {

DialogKey DialogKeyOf(int key) {
  switch (key) {
    case Qt::Key_Up:
      return DialogKey::Up;
    case Qt::Key_Down:
      return DialogKey::Down;
    case Qt::Key_Home:
      return DialogKey::Home;
    case Qt::Key_End:
      return DialogKey::End;
    case Qt::Key_PageUp:
      return DialogKey::PageUp;
    case Qt::Key_PageDown:
      return DialogKey::PageDown;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return DialogKey::Return;
    case Qt::Key_Escape:
      return DialogKey::Escape;
    case Qt::Key_F:
      return DialogKey::F;
    case Qt::Key_F3:
      return DialogKey::F3;
    default:
      return DialogKey::Other;
  }
}

}  // namespace

// Every key event of the application passes here first; only those for the dialog and its
// controls are looked at. A pressed key goes to the dialog's own keys (Enter, Esc, the find
// keys) before the control sees it; a released one to the dialog once the control has had it.
bool CQtDialog::eventFilter(QObject* watched, QEvent* event) {
  AcquirePostedEvents();  // of the dialog's code, this filter reads a notice first
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || (widget != this && !isAncestorOf(widget))) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  const DialogKey dialog_key = DialogKeyOf(key->key());

  if (type == QEvent::KeyRelease) {
    if (!key->isAutoRepeat()) m_dialog.OnKeyUp(ControlId(widget), dialog_key);
    return false;
  }
  const KeyModifiers modifiers{(key->modifiers() & Qt::ControlModifier) != 0,
                               (key->modifiers() & Qt::ShiftModifier) != 0};
  return m_dialog.OnKeyDown(ControlId(widget), dialog_key, modifiers);
}
