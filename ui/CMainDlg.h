#pragma once

// The program's only window, as behaviour: the request workbench on the left, the catalogue's
// list in the middle and the picture control on the right of dialog template 129. It reaches
// the window only through its face (ui/CDialogFace.h), which routes the window's messages into
// the handlers below; worker threads reach it only through notices (platform/Notices.h).

#include "ui/ResultMenu.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDialogFace;
class UserList;
enum class ListColumnSet;
enum class TextEncoding;

enum class ListNotification { Click, DoubleClick };
enum class DialogKey { Up, Down, Home, End, PageUp, PageDown, Return, Escape, F, F3, Other };

struct KeyModifiers {
  bool m_control = false;
  bool m_shift = false;
};

class CMainDlg {
 public:
  explicit CMainDlg(CDialogFace& face);
  ~CMainDlg();
  CMainDlg(const CMainDlg&) = delete;
  CMainDlg& operator=(const CMainDlg&) = delete;

  // The window's messages, as the face delivers them once its controls are made.
  void OnInitDialog();
  void OnDestroy();
  // A button's command, by control id; ids without a handler do nothing.
  void OnCommand(int id);
  void OnListNotify(ListNotification notification);
  // A key pressed on control `id`, the focused one, before the control sees it: true when the
  // dialog took it as one of its own keys (Enter, Esc, the find keys), and the face drops it.
  bool OnKeyDown(int id, DialogKey key, KeyModifiers modifiers);
  // A key released on control `id`, once the control has had it.
  void OnKeyUp(int id, DialogKey key);
  void OnWorkerNotice(std::uintptr_t wParam, int code);

  // The result box's tools (ui/ResultMenu.h): the entries the face adds to the box's context
  // menu, in order, and what choosing one does.
  std::vector<ResultMenuEntry> ResultMenu();
  void OnResultCommand(ResultCommand command);

  // Appends CR LF, the text and CR LF at the end of the result box, whatever is selected.
  void AppendToResult(std::u16string text);
  // A row or column the list does not have is left alone.
  void SetListItemText(int row, int column, const std::u16string& text);

 private:
  friend struct CMainDlgProbe;  // lets tests reach the catalogue and the current user

  void WriteForm();
  void SetupListColumns();
  // Every new set of columns and rows goes in here: no row's details are shown yet.
  void ShowColumns(ListColumnSet set);
  bool IsPushButton(int id) const;
  bool IsMultiLineEdit(int id) const;
  void OnCancel();
  std::optional<std::int32_t> PictureSize(std::uintptr_t user, std::uintptr_t video) const;

  // The request workbench.
  void OnClearResult();
  void OnPasteUrl();
  void OnPasteReferer();
  void OnPastePostData();
  void OnClearUrl();
  void OnClearReferer();
  void OnClearPostData();
  void OnGet();
  void OnPost();
  void SendForm(int pressed);
  // A worker of the workbench's one job at a time, a transfer or a tool: `job`, then the
  // EnableSend that ends the claim.
  static std::function<void()> WorkbenchWorker(std::function<void()> job);
  bool ReadForm();
  bool ReadEdit(int id, std::u16string& member);
  bool ReadClipboardText(std::u16string& text, bool drop_line_breaks);

  // The result box's tools (ui/ResultTools.cpp).
  enum class FindDirection { Forward, Backward };
  void FindInResult(FindDirection direction);
  void OnTextFound(std::uintptr_t position);
  void SaveResultText();
  void SaveResponseBytes();
  void OnSaved(bool saved);
  void DecodeResponseAs(TextEncoding encoding);
  void FormatResponseJson();
  void AppendTransferDetails();
  bool ResponseToolsReady() const;
  // Starts `job` as the workbench's one job on a worker, when a response is there and no job
  // runs: false when it did not start.
  bool StartWorkbenchJob(std::function<void()> job);

  // The catalogue views.
  void OnUserInfo();
  void OnReturnList();
  void ShowUserList();
  void RebuildUserList();
  void ShowUserVideos(std::uintptr_t user);
  void ShowDetails();
  std::optional<int> SelectedRow();

  CDialogFace& m_face;
  // The form's values, exchanged with the controls.
  std::u16string m_result_text;
  std::u16string m_url_text;
  std::u16string m_referer_text;
  std::u16string m_post_data_text;
  std::uint8_t m_debug = 0;
  std::uint8_t m_head = 0;
  std::uint8_t m_send_cookie = 0;
  std::uint8_t m_save_cookie = 0;
  std::unique_ptr<UserList> m_user_list;  // null when it could not be made
  std::int32_t m_current_user = -1;       // the user whose videos the list shows
  std::optional<int> m_details_row;       // the row whose details were asked for last

  std::u16string m_curl_command;  // the last request sent, as a curl command line
  std::u16string m_find_text;
  std::size_t m_find_length = 0;  // of the text being looked for by the running search
  bool m_finding = false;
  std::u16string m_save_path;  // of the save running now
};
