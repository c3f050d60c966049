#pragma once

// The main dialog's Qt face: the window built from dialog template 129 with Qt widgets, which
// runs the dialog's behaviour (ui/CMainDlg.h). It routes the widgets' clicks, the list's
// notifications, the keyboard and the workers' notices into CMainDlg, and gives CMainDlg the
// controls through CDialogFace. What only Qt needs stays here and in the controls: the result
// box's slices, the picture control's off-thread decoding, tooltips and the busy cursor.

#include "ui/CDialogFace.h"
#include "ui/CMainDlg.h"

#include <QWidget>

#include <vector>

class CFileObjLooker;
class CMultiLineEdit;
class QMenu;
class QTreeWidget;

class CQtDialog : public QWidget, public CDialogFace {
  Q_OBJECT

 public:
  CQtDialog();
  ~CQtDialog() override;

  // Builds the controls and initialises the dialog, without showing it. False when there is
  // no screen to show it on or memory ran out.
  bool Create();

  // The first control made with `id`; null when there is none.
  QWidget* GetDlgItem(int id) const;

  CMainDlg& Behaviour() { return m_dialog; }

  // The result box's context menu as a right click opens it: the edit's standard entries, then
  // the dialog's tools. The caller owns it.
  QMenu* ResultContextMenu();

  // CDialogFace: the window.
  void CentreOnWorkArea() override;
  void SetDialogIcons() override;
  void AddMessageFilter() override;
  void RemoveMessageFilter() override;
  NoticeSink WorkerNoticeSink() override;
  void SetCaption(std::u16string_view text) override;
  void InvalidateDialog() override;
  void DestroyDialog() override;
  void QuitLoop(int exit_code) override;
  void Beep() override;
  void ShowInformation(std::u16string_view text) override;
  void DebugOutput(std::u16string_view text) override;
  bool ReadClipboardText(std::u16string& text) override;
  void WriteClipboardText(std::u16string_view text) override;
  bool AskFindText(std::u16string& text) override;
  bool AskSavePath(std::u16string_view name, std::u16string& path) override;

  // CDialogFace: the controls (qt/ControlAccess.cpp).
  bool ReadItemText(int id, std::u16string& text) override;
  void WriteItemText(int id, std::u16string text) override;
  bool ItemChecked(int id) override;
  void CheckItem(int id, bool checked) override;
  void EnableItem(int id, bool enabled) override;
  void FocusItem(int id) override;
  void InsertLineBreak(int id) override;
  void AppendResultText(std::u16string text) override;
  void WhenResultAppended(std::function<void()> done) override;
  std::function<std::u16string()> CopyResultText() override;
  void SetResultToolTip(std::u16string_view text) override;
  void ResultSelection(std::size_t& from, std::size_t& to) override;
  void SelectResult(std::size_t from, std::size_t to) override;
  void ResetList(std::span<const std::u16string_view> captions) override;
  void AddListRows(std::vector<ListRow> rows) override;
  void SetListCell(int row, int column, std::u16string_view text) override;
  int ListRowCount() override;
  bool ListRowSelected(int row) override;
  void SetListBusy(bool busy) override;
  void LoadPicture(const unsigned char* bytes, int size) override;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  template <class Control>
  Control* Item(int id) const {
    return qobject_cast<Control*>(GetDlgItem(id));
  }

  void RouteMessages();
  void AddResultTools(QMenu& menu);
  void SetWindowIcon();

  CMainDlg m_dialog{*this};
  std::vector<QWidget*> m_controls;  // in template order; owned by the window as children
  bool m_window_alive = false;       // from Create until the window is destroyed
  bool m_icon_due = false;           // from SetDialogIcons until the icon is set
  QTreeWidget* m_list_view = nullptr;
  CMultiLineEdit* m_result_edit = nullptr;
  CFileObjLooker* m_picture = nullptr;
};
