#include "ui/CMainDlg.h"

#include "catalogue/UserList.h"
#include "platform/Notices.h"
#include "platform/Workers.h"
#include "ui/CDialogFace.h"
#include "ui/ControlIds.h"
#include "ui/DialogShared.h"
#include "ui/ListColumns.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

namespace {

constexpr std::u16string_view kUsageText =
    u"使用方法:\r\n\r\n"
    u"点击本周最热视频,取得用户列。\r\n\r\n"
    u"单击用户名可显示获得的用户图片。\r\n\r\n"
    u"取得列表后可以双击用户名获得用户详细列表。";

constexpr int kWorkbenchSwitches[] = {IDC_DEBUG, IDC_HEAD, IDC_SENDCOOKIE, IDC_SAVECOOKIE};

// PAGETAP_WORKBENCH=1 starts the dialog with the workbench's buttons and switches enabled.
bool WorkbenchEnabledAtStart() {
  const char* value = std::getenv("PAGETAP_WORKBENCH");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

CMainDlg::CMainDlg(CDialogFace& face) : m_face(face) {}

CMainDlg::~CMainDlg() = default;

void CMainDlg::OnInitDialog() {
  m_face.CentreOnWorkArea();
  m_face.SetDialogIcons();
  m_face.AddMessageFilter();

  m_debug = 0;
  m_head = 0;
  m_send_cookie = 0;
  m_save_cookie = 0;
  WriteForm();

  RegisterNoticeWindow(m_face.WorkerNoticeSink());

  SetupListColumns();

  m_user_list.reset(new (std::nothrow) UserList);
  if (!m_user_list) m_face.ShowInformation(u"新建UserList对像出错");

  ViewMode = kUsersView;
  m_current_user = -1;

  m_face.WriteItemText(IDC_USERINFO, u"本周最热视频");
  m_face.WriteItemText(IDC_RESULT, std::u16string(kUsageText));

  const bool workbench = WorkbenchEnabledAtStart();
  m_face.EnableItem(IDC_GET, workbench);
  m_face.EnableItem(IDC_POST, workbench);
  for (int id : kWorkbenchSwitches) m_face.EnableItem(id, workbench);
}

// The form's values into the controls.
void CMainDlg::WriteForm() {
  m_face.WriteItemText(IDC_URL, m_url_text);
  m_face.WriteItemText(IDC_REFERER, m_referer_text);
  m_face.WriteItemText(IDC_POSTDATA, m_post_data_text);
  m_face.WriteItemText(IDC_RESULT, m_result_text);
  m_face.CheckItem(IDC_DEBUG, m_debug != 0);
  m_face.CheckItem(IDC_HEAD, m_head != 0);
  m_face.CheckItem(IDC_SENDCOOKIE, m_send_cookie != 0);
  m_face.CheckItem(IDC_SAVECOOKIE, m_save_cookie != 0);
}

void CMainDlg::SetupListColumns() { ShowColumns(ListColumnSet::UserView); }

void CMainDlg::ShowColumns(ListColumnSet set) {
  m_face.ResetList(ListColumnCaptions(set));
  m_details_row.reset();
}

// Cancel, Esc and the close box. Workers are told to stop; the program's loop waits for them
// before the catalogue goes.
void CMainDlg::OnCancel() {
  RequestShutdown();
  m_face.DestroyDialog();
  m_face.QuitLoop(IDCANCEL);
}

// From here on the keyboard rules are off and notices are no longer queued for the dialog.
void CMainDlg::OnDestroy() {
  m_face.RemoveMessageFilter();
  UnregisterNoticeWindow();
}

void CMainDlg::AppendToResult(std::u16string text) {
  std::lock_guard lock(DialogLock);
  m_face.SetResultToolTip({});  // a transfer's facts belong to its text while that comes last
  // The frame goes in around the text rather than into a copy of it: a response can be
  // megabytes long.
  m_face.AppendResultText(u"\r\n");
  m_face.AppendResultText(std::move(text));
  m_face.AppendResultText(u"\r\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void CMainDlg::SetListItemText(int row, int column, const std::u16string& text) {
  m_face.SetListCell(row, column, text);
}
