// How the window's button commands reach the dialog's handlers, by control id.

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
