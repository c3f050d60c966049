// How the window's messages reach the dialog's handlers: button commands by control id, and
// the dialog's own keyboard rule for the list.

#include "ui/CMainDlg.h"
#include "ui/ControlIds.h"

// The first entry with the command's id handles it; the check boxes have none. The list view
// sends no commands here: its clicks come through OnListNotify.
void CMainDlg::OnCommand(int id) {
  struct CommandRoute {
    int m_id;
    void (CMainDlg::*m_handler)();
  };
  static constexpr CommandRoute kRoutes[] = {
      {ID_EDIT_CLEAR, &CMainDlg::OnClearResult},
      {IDOK, &CMainDlg::OnReturnList},
      {IDCANCEL, &CMainDlg::OnCancel},
      {IDC_UPASTE, &CMainDlg::OnPasteUrl},
      {IDC_RPASTE, &CMainDlg::OnPasteReferer},
      {IDC_PPASTE, &CMainDlg::OnPastePostData},
      {IDC_UCLEAR, &CMainDlg::OnClearUrl},
      {IDC_RCLEAR, &CMainDlg::OnClearReferer},
      {IDC_PCLEAR, &CMainDlg::OnClearPostData},
      {IDC_GET, &CMainDlg::OnGet},
      {IDC_POST, &CMainDlg::OnPost},
      {IDC_USERINFO, &CMainDlg::OnUserInfo},
  };
  for (const CommandRoute& route : kRoutes) {
    if (route.m_id == id) {
      (this->*route.m_handler)();
      return;
    }
  }
}

// An Up or Down key released in the list shows the details of the row it moved to; the key
// itself has already gone on to the list. The face's dialog keys (Tab, Enter, Esc) follow.
void CMainDlg::OnKeyUp(int id, DialogKey key) {
  if (id == IDC_LIST && (key == DialogKey::Up || key == DialogKey::Down)) ShowDetails();
}
