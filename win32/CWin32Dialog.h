#pragma once

// The main dialog's Win32 face: dialog template 129 from the program's resources made into a
// modeless dialog that runs the dialog's behaviour (ui/CMainDlg.h). It routes the controls'
// commands, the list's notifications, the keyboard and the workers' notices into CMainDlg, and
// gives CMainDlg the controls through CDialogFace. While its window exists it is a filter and
// an idle handler of the thread's message loop: the filter gives the dialog its keyboard, the
// idle time goes to the result box's slices. The result box's context menu has the edit's own
// entries and then the dialog's tools (win32/ResultMenu.cpp).

#include "ui/CDialogFace.h"
#include "ui/CMainDlg.h"
#include "win32/CFileObjLooker.h"
#include "win32/CMessageLoop.h"
#include "win32/CResultBox.h"
#include "win32/CResultToolTip.h"

#include <windows.h>

class CWin32Dialog : public CDialogFace, public CMessageFilter, public CIdleHandler {
 public:
  CWin32Dialog() = default;
  ~CWin32Dialog();

  // Makes the window from template 129 and initialises the dialog, without showing it. False
  // when the window could not be made.
  bool Create();

  HWND Handle() const { return m_hwnd; }
  // The dialog behind a window that Create made; null for any other window.
  static CWin32Dialog* FromHandle(HWND hwnd);

  CMainDlg& Behaviour() { return m_dialog; }
  CResultBox& ResultBox() { return m_result; }
  CFileObjLooker& PictureControl() { return m_picture; }
  CResultToolTip& ResultToolTip() { return m_tool_tip; }

  // The result box's context menu as a right click opens it, for the caller to destroy, and
  // what choosing its command `command` does; 0, the menu's answer when nothing was chosen,
  // does nothing.
  HMENU CreateResultMenu();
  void RunResultMenuCommand(UINT command);

  // A pressed key goes to the dialog's own keys first, which may take it; a released one to
  // the dialog once the control has had it; then every key to the dialog manager
  // (win32/DialogKeys.cpp).
  bool PreTranslateMessage(MSG& message) override;
  bool OnIdle() override;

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
  // The clipboard (win32/Clipboard.cpp); the questions (win32/Prompts.cpp).
  bool ReadClipboardText(std::u16string& text) override;
  void WriteClipboardText(std::u16string_view text) override;
  bool AskFindText(std::u16string& text) override;
  bool AskSavePath(std::u16string_view name, std::u16string& path) override;

  // CDialogFace: the controls (win32/ControlAccess.cpp).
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

 private:
  static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnInitDialog(HWND hwnd);
  void OnNotify(const NMHDR& header);
  INT_PTR ReflectDrawItem(WPARAM wParam, LPARAM lParam);
  // The result box's own window procedure, ahead of the edit's: its context menu.
  static LRESULT CALLBACK ResultBoxProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR subclass, DWORD_PTR data);
  void ShowResultMenu(LPARAM where);
  HWND Item(int id) const { return GetDlgItem(m_hwnd, id); }

  CMainDlg m_dialog{*this};
  HWND m_hwnd = nullptr;
  bool m_window_alive = false;     // from WM_INITDIALOG until WM_DESTROY
  bool m_initialised = false;      // the behaviour's initialisation ran to its end
  CMessageLoop* m_loop = nullptr;  // the loop the dialog is registered with
  HICON m_big_icon = nullptr;
  HICON m_small_icon = nullptr;
  CResultBox m_result;
  CFileObjLooker m_picture;
  CResultToolTip m_tool_tip;
};
