// The request workbench: the form copied into the FormSnapshot and the transfer switches, one
// GET or POST on a worker thread, and the paste and clear buttons of its edits.

#include "http/CurlCommand.h"
#include "http/TextConversions.h"
#include "http/TransferSwitches.h"
#include "http/Workbench.h"
#include "platform/Notices.h"
#include "platform/ScopeExit.h"
#include "platform/Workers.h"
#include "ui/CDialogFace.h"
#include "ui/CMainDlg.h"
#include "ui/ControlIds.h"
#include "ui/DialogShared.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>

namespace {

// Text ends at its first NUL, as a C string does.
void EndAtNul(std::u16string& text) {
  const auto nul = text.find(u'\0');
  if (nul != std::u16string::npos) text.resize(nul);
}

}  // namespace

// The job hands its result over by notice; then the buttons come back and the claim ends,
// however the job ended.
std::function<void()> CMainDlg::WorkbenchWorker(std::function<void()> job) {
  return [job = std::move(job)] {
    const ScopeExit give_back([] { PostNotice(1, EnableSend); });
    job();
  };
}

// The edit's text up to its first NUL, as typed or pasted; a multi-line edit's line breaks
// read as CR LF. A read that fails leaves the member as it was.
bool CMainDlg::ReadEdit(int id, std::u16string& member) {
  std::u16string text;
  if (!m_face.ReadItemText(id, text)) return false;
  EndAtNul(text);
  member = std::move(text);
  return true;
}

// Edits in exchange order; at the first that cannot be read the exchange stops there with a
// beep and the focus on that edit, leaving everything after it as it was.
bool CMainDlg::ReadForm() {
  const auto refuse = [this](int id) {
    m_face.Beep();
    m_face.FocusItem(id);
    return false;
  };
  if (!ReadEdit(IDC_URL, m_url_text)) return refuse(IDC_URL);
  if (!ReadEdit(IDC_REFERER, m_referer_text)) return refuse(IDC_REFERER);
  if (!ReadEdit(IDC_POSTDATA, m_post_data_text)) return refuse(IDC_POSTDATA);
  if (!ReadEdit(IDC_RESULT, m_result_text)) return refuse(IDC_RESULT);

  m_debug = m_face.ItemChecked(IDC_DEBUG) ? 1 : 0;
  m_head = m_face.ItemChecked(IDC_HEAD) ? 1 : 0;
  m_send_cookie = m_face.ItemChecked(IDC_SENDCOOKIE) ? 1 : 0;
  m_save_cookie = m_face.ItemChecked(IDC_SAVECOOKIE) ? 1 : 0;
  myCurl::TransferSwitches.Store(
      {m_debug != 0, m_head != 0, m_send_cookie != 0, m_save_cookie != 0});

  // Taken as they stand: nothing trimmed, nothing escaped for a URL.
  FormSnapshot.url = WideToAnsi(m_url_text);
  FormSnapshot.referer = WideToAnsi(m_referer_text);
  FormSnapshot.post_data = WideToAnsi(m_post_data_text);
  return true;
}

void CMainDlg::OnGet() { SendForm(IDC_GET); }

void CMainDlg::OnPost() { SendForm(IDC_POST); }

// Only the pressed button goes grey. The FormSnapshot and the response buffers exist once, so
// while a transfer runs a press starts nothing, and that transfer's EnableSend brings both
// buttons back and ends the claim. A failed read leaves the pressed button disabled.
void CMainDlg::SendForm(int pressed) {
  m_face.EnableItem(pressed, false);
  if (!ClaimWorkbench()) return;
  if (!ReadForm()) {
    ReleaseWorkbench();
    return;
  }
  if (FormSnapshot.url.empty()) {
    PostNotice(1, EnableSend);  // its handling ends the claim
    return;
  }
  const RequestKind kind = pressed == IDC_POST ? RequestKind::Post : RequestKind::Get;
  m_curl_command = AnsiToWide(CurlCommand(kind, FormSnapshot, myCurl::TransferSwitches.Load()));
  const auto transfer = kind == RequestKind::Post ? WorkbenchPost : WorkbenchGet;
  if (!StartWorker(WorkbenchWorker([transfer] {
        transfer();
        DecodeResponseText();
        PostNotice(kTransferResult, ShowResult);
      }))) {
    ReleaseWorkbench();
    m_face.EnableItem(IDC_GET, true);
    m_face.EnableItem(IDC_POST, true);
  }
}

// Only text is taken, with every space dropped, and for a single-line edit every line break
// too, so that an address copied with its line end works; the text as found goes to the debug
// output.
bool CMainDlg::ReadClipboardText(std::u16string& text, bool drop_line_breaks) {
  std::u16string found;
  if (!m_face.ReadClipboardText(found)) return false;
  EndAtNul(found);
  text.clear();
  std::copy_if(found.begin(), found.end(), std::back_inserter(text), [=](char16_t unit) {
    return unit != u' ' && !(drop_line_breaks && (unit == u'\r' || unit == u'\n'));
  });
  m_face.DebugOutput(found);
  return true;
}

void CMainDlg::OnPasteUrl() {
  std::u16string text;
  if (ReadClipboardText(text, true)) m_face.WriteItemText(IDC_URL, std::move(text));
}

void CMainDlg::OnPasteReferer() {
  std::u16string text;
  if (ReadClipboardText(text, true)) m_face.WriteItemText(IDC_REFERER, std::move(text));
}

void CMainDlg::OnPastePostData() {
  std::u16string text;
  if (ReadClipboardText(text, false)) m_face.WriteItemText(IDC_POSTDATA, std::move(text));
}

void CMainDlg::OnClearUrl() { m_face.WriteItemText(IDC_URL, {}); }

void CMainDlg::OnClearReferer() { m_face.WriteItemText(IDC_REFERER, {}); }

void CMainDlg::OnClearPostData() { m_face.WriteItemText(IDC_POSTDATA, {}); }

void CMainDlg::OnClearResult() {
  m_face.WriteItemText(IDC_RESULT, {});
  m_face.SetResultToolTip({});
}
