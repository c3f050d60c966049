// The result box's tools: find, save, the last response decoded again or formatted as JSON,
// the last transfer's facts and the last request as a curl command. A search or a save of the
// box's text runs on a worker over a copy of the text; the tools that read the last response
// are the workbench's one job while they run, as a transfer is, so that the next transfer
// can't replace the bytes under them.

#include "catalogue/JsonFormat.h"
#include "http/ResponseText.h"
#include "http/TextConversions.h"
#include "http/Workbench.h"
#include "platform/Notices.h"
#include "platform/SaveFile.h"
#include "platform/ScopeExit.h"
#include "platform/Workers.h"
#include "ui/CDialogFace.h"
#include "ui/CMainDlg.h"
#include "ui/ControlIds.h"
#include "ui/DialogShared.h"
#include "ui/TextSearch.h"
#include "ui/TransferDetails.h"

#include <string>
#include <utility>

namespace {

constexpr std::u16string_view kSaveAs = u"Save a&s";
constexpr std::u16string_view kDecodeAs = u"Decod&e as";

// The last response laid out as JSON and read in `encoding`, or why it could not be.
std::u16string FormattedResponse(TextEncoding encoding) {
  std::string formatted;
  std::string reason;
  switch (FormatJson(ResponseBody, formatted, reason)) {
    case JsonFormatOutcome::Formatted:
      return DecodeBodyAs(formatted, encoding);
    case JsonFormatOutcome::NotJson:
      return u"Format JSON: the last response is not JSON: " + AnsiToWide(reason);
    case JsonFormatOutcome::TooLarge:
      break;
  }
  return u"Format JSON: " + AnsiToWide(reason);
}

}  // namespace

// The access keys stay clear of the edit's own entries' (u, r, t, c, p, d, a).
std::vector<ResultMenuEntry> CMainDlg::ResultMenu() {
  const bool response = ResponseToolsReady();
  return {
      {{}, u"&Find...", u"Ctrl+F", ResultCommand::Find, true},
      {{}, u"Find &next", u"F3", ResultCommand::FindNext, true},
      {{}, u"Find pre&vious", u"Shift+F3", ResultCommand::FindPrevious, true},
      {kSaveAs, u"The box's &text (UTF-8)...", {}, ResultCommand::SaveText, true},
      {kSaveAs, u"The last response's &bytes...", {}, ResultCommand::SaveResponse, response},
      {kDecodeAs, u"&UTF-8", {}, ResultCommand::DecodeUtf8, response},
      {kDecodeAs, u"&GBK", {}, ResultCommand::DecodeGbk, response},
      {kDecodeAs, u"&Latin-1", {}, ResultCommand::DecodeLatin1, response},
      {kDecodeAs, AnsiCodePageName(), {}, ResultCommand::DecodeAnsi, response},
      {{}, u"Format &JSON", {}, ResultCommand::FormatJson, response},
      {{}, u"Transfer deta&ils", {}, ResultCommand::TransferDetails, response},
      {{}, u"Copy as cur&l command", {}, ResultCommand::CopyCurlCommand, !m_curl_command.empty()},
  };
}

void CMainDlg::OnResultCommand(ResultCommand command) {
  switch (command) {
    case ResultCommand::Find:
      if (m_face.AskFindText(m_find_text)) FindInResult(FindDirection::Forward);
      return;
    case ResultCommand::FindNext:
    case ResultCommand::FindPrevious:
      if (m_find_text.empty() && !m_face.AskFindText(m_find_text)) return;
      FindInResult(command == ResultCommand::FindNext ? FindDirection::Forward
                                                      : FindDirection::Backward);
      return;
    case ResultCommand::SaveText:
      SaveResultText();
      return;
    case ResultCommand::SaveResponse:
      SaveResponseBytes();
      return;
    case ResultCommand::DecodeUtf8:
      DecodeResponseAs(TextEncoding::Utf8);
      return;
    case ResultCommand::DecodeGbk:
      DecodeResponseAs(TextEncoding::Gbk);
      return;
    case ResultCommand::DecodeLatin1:
      DecodeResponseAs(TextEncoding::Latin1);
      return;
    case ResultCommand::DecodeAnsi:
      DecodeResponseAs(TextEncoding::Ansi);
      return;
    case ResultCommand::FormatJson:
      FormatResponseJson();
      return;
    case ResultCommand::TransferDetails:
      AppendTransferDetails();
      return;
    case ResultCommand::CopyCurlCommand:
      if (!m_curl_command.empty()) m_face.WriteClipboardText(m_curl_command);
      return;
  }
}

// A transfer has brought a response, and no transfer or tool is using it now.
bool CMainDlg::ResponseToolsReady() const {
  return !WorkbenchClaimed() && LastTransferFacts.performed;
}

bool CMainDlg::StartWorkbenchJob(std::function<void()> job) {
  if (!ResponseToolsReady() || !ClaimWorkbench()) return false;
  if (StartWorker(WorkbenchWorker(std::move(job)))) return true;
  ReleaseWorkbench();
  return false;
}

// The text is copied here; the worker reads and searches that copy, and the match is selected
// when its notice comes. A search asked for while one runs is dropped.
void CMainDlg::FindInResult(FindDirection direction) {
  if (m_finding || m_find_text.empty()) return;
  std::size_t from = 0;
  std::size_t to = 0;
  m_face.ResultSelection(from, to);
  m_find_length = m_find_text.size();
  m_finding =
      StartWorker([copy = m_face.CopyResultText(), needle = m_find_text, from, to, direction] {
        // Position + 1, so that 0 says "not found"; also what a search that fails for want of
        // memory reports.
        std::uintptr_t found_at = 0;
        const ScopeExit report([&found_at] { PostNotice(found_at, TextFound); });
        const std::u16string text = copy();
        const std::size_t found = direction == FindDirection::Forward
                                      ? FindForward(text, needle, to > from ? from + 1 : from)
                                      : FindBackward(text, needle, from);
        if (found != std::u16string::npos) found_at = found + 1;
      });
}

void CMainDlg::OnTextFound(std::uintptr_t position) {
  m_finding = false;
  if (position == 0) {
    m_face.Beep();
    return;
  }
  m_face.SelectResult(position - 1, position - 1 + m_find_length);
}

void CMainDlg::SaveResultText() {
  std::u16string path;
  if (!m_face.AskSavePath(u"result.txt", path)) return;
  m_save_path = path;
  if (!StartWorker([path = std::move(path), copy = m_face.CopyResultText()] {
        bool saved = false;
        const ScopeExit report([&saved] { PostNotice(saved ? 1 : 0, FileSaved); });
        saved = SaveFile(path, WideToUtf8(copy()));
      })) {
    OnSaved(false);
  }
}

// The bytes stay where the transfer put them; the workbench is claimed while they are written.
void CMainDlg::SaveResponseBytes() {
  if (!ResponseToolsReady()) return;
  std::u16string path;
  if (!m_face.AskSavePath(u"response.bin", path)) return;
  if (!ResponseToolsReady()) return;
  m_save_path = path;
  const bool started = StartWorkbenchJob([path = std::move(path)] {
    PostNotice(SaveFile(path, ResponseBody) ? 1 : 0, FileSaved);  // SaveFile throws nothing
  });
  if (!started) OnSaved(false);
}

void CMainDlg::OnSaved(bool saved) {
  if (saved) return;
  m_face.Beep();
  m_face.ShowInformation(u"Could not save " + m_save_path);
}

void CMainDlg::DecodeResponseAs(TextEncoding encoding) {
  StartWorkbenchJob([encoding] {
    ResultText = DecodeBodyAs(ResponseBody, encoding);
    PostNotice(kToolResult, ShowResult);
  });
}

// JSON is UTF-8 unless the response's Content-Type names another charset, which the program
// reads as code page 936, as it reads any other name.
void CMainDlg::FormatResponseJson() {
  const TextEncoding encoding =
      ContentTypeEncoding(LastTransferFacts.content_type, TextEncoding::Utf8);
  StartWorkbenchJob([encoding] {
    ResultText = FormattedResponse(encoding);
    PostNotice(kToolResult, ShowResult);
  });
}

void CMainDlg::AppendTransferDetails() {
  if (ResponseToolsReady()) AppendToResult(TransferDetailsText(LastTransferFacts));
}
