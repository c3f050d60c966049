// The request workbench driven through the real dialog: the form, GET and POST on workers
// against a local server, the one-at-a-time rule, the paste and clear buttons, and the check
// boxes when the workbench is enabled from start-up.

#include "http/TextConversions.h"
#include "http/Workbench.h"
#include "platform/Notices.h"
#include "platform/Workers.h"
#include "tests/support/TempCurrentDirectory.h"
#include "tests/support/TestServer.h"
#include "tests/ui/DialogDriver.h"
#include "tests/ui/DialogFixture.h"
#include "ui/CDialogFace.h"
#include "ui/ControlIds.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using pagetap::test::Key;
using pagetap::test::RecordedRequest;
using pagetap::test::ScopedEnvironment;
using pagetap::test::U16;

// Declares its charset, so the result box shows it decoded from UTF-8.
const std::string kReply = "<meta charset=\"utf-8\">回声";
constexpr int kPatienceMs = 20000;
// Latin-1, then GBK, with no declaration: neither reads right as UTF-8.
const std::string kBytes = "caf\xE9 \xD6\xD0\xCE\xC4";
const std::string kJson = "{\"name\":\"\xE5\x9B\x9E\xE5\xA3\xB0\",\"list\":[1,2]}";

std::string Header(const RecordedRequest& request, const char* name) {
  const auto found = request.headers.find(name);
  return found == request.headers.end() ? std::string() : found->second;
}

// Where `part` starts in `text`; -1 when it is not there.
int IndexOf(const std::u16string& text, std::u16string_view part) {
  const auto at = text.find(part);
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

class WorkbenchDialog : public pagetap::test::ShownDialog {
 protected:
  void SetUp() override {
    ShownDialog::SetUp();
    m_server.ServeText("/echo", kReply, "text/html");
    m_server.ServeSetCookie("/cookie/set", "session=abc123; Path=/");
    m_server.ServeText("/bytes", kBytes, "text/plain");
    m_server.ServeText("/json", kJson, "application/json");
    // Answers once the test lets it, so that a transfer is known to be under way meanwhile.
    const auto held = [this](const httplib::Request&, httplib::Response& response) {
      m_held_arrived = true;
      while (!m_release_held && !m_server.WaitForStop(10ms)) {
      }
      response.set_content(kReply, "text/html");
    };
    m_server.Routes().Get("/held", held);
    m_server.Routes().Post("/held", held);
    m_server.Start();
  }

  void TearDown() override {
    m_release_held = true;
    EXPECT_TRUE(WaitForWorkers(10s));
  }

  // Without the start-up setting the workbench is idle until an EnableSend arrives.
  void ReachWorkbench() {
    PostNotice(1, EnableSend);
    Driver().DeliverNotices();
    ASSERT_TRUE(Driver().IsEnabled(IDC_GET) && Driver().IsEnabled(IDC_POST));
  }

  bool SendButtonsBack() {
    return Driver().WaitFor(
        [this] { return Driver().IsEnabled(IDC_GET) && Driver().IsEnabled(IDC_POST); },
        kPatienceMs);
  }

  // Presses `id` and waits for the transfer's result and both buttons.
  [[nodiscard]] bool Transfer(int id) {
    Driver().Press(id);
    return SendButtonsBack();
  }

  // What the last transfers added to the result box since `before`.
  std::u16string AddedSince(const std::u16string& before) {
    const std::u16string now = Driver().Text(IDC_RESULT);
    EXPECT_TRUE(now.starts_with(before));
    return now.substr(std::min(before.size(), now.size()));
  }

  std::u16string Url(const std::string& path) const { return U16(m_server.BaseUrl() + path); }

  pagetap::test::TempCurrentDirectory m_directory;  // the cookie file lands here
  pagetap::test::TestServer m_server;
  std::atomic<bool> m_held_arrived{false};
  std::atomic<bool> m_release_held{false};
  const std::u16string m_reply_shown = U16(kReply);
};

}  // namespace

TEST_F(WorkbenchDialog, AnEmptyUrlStartsNothingAndAUrlOfSpacesIsSentAsTyped) {
  ReachWorkbench();
  const std::u16string before = Driver().Text(IDC_RESULT);

  for (int id : {IDC_GET, IDC_POST}) {
    Driver().Press(id);
    EXPECT_FALSE(Driver().IsEnabled(id)) << "the pressed button waits for EnableSend";
    EXPECT_EQ(RunningWorkers(), 0u);
    Driver().DeliverNotices();
    EXPECT_TRUE(Driver().IsEnabled(IDC_GET));
    EXPECT_TRUE(Driver().IsEnabled(IDC_POST));
  }
  EXPECT_EQ(Driver().Text(IDC_RESULT), before);

  Driver().SetText(IDC_URL, u"   ");
  ASSERT_TRUE(Transfer(IDC_GET));
  EXPECT_EQ(FormSnapshot.url, "   ");
  EXPECT_EQ(AddedSince(before), u"\r\n" + U16("未收到任何信息!") + u"\r\n")
      << "the transfer ran and brought no data";
  EXPECT_EQ(m_server.RequestCount(), 0u);
}

TEST_F(WorkbenchDialog, GetAppendsEachDecodedResponseAndBringsBothButtonsBack) {
  ReachWorkbench();
  const std::u16string before = Driver().Text(IDC_RESULT);
  Driver().Type(IDC_URL, Url("/echo?q=1"));

  Driver().Press(IDC_GET);
  EXPECT_FALSE(Driver().IsEnabled(IDC_GET));
  EXPECT_TRUE(Driver().IsEnabled(IDC_POST)) << "only the pressed button goes grey";
  ASSERT_TRUE(SendButtonsBack());
  EXPECT_EQ(AddedSince(before), u"\r\n" + m_reply_shown + u"\r\n");

  ASSERT_TRUE(Transfer(IDC_GET));
  EXPECT_EQ(AddedSince(before), u"\r\n" + m_reply_shown + u"\r\n\r\n" + m_reply_shown + u"\r\n")
      << "earlier results stay";
  ASSERT_EQ(m_server.RequestCount(), 2u);
  for (const RecordedRequest& request : m_server.Requests()) {
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/echo?q=1");
    EXPECT_EQ(Header(request, "Referer"), "");
    EXPECT_EQ(Header(request, "Cookie"), "") << "the check boxes stayed disabled, so no cookies";
  }
}

// A long line (a megabyte where the face's edit allows), then short lines: the box takes it in
// over many turns of the event loop, yet its text is the response exactly, and GET comes back
// only once all of it is in. A CLEAR while a response goes in empties the box for good and
// brings the buttons back.
TEST_F(WorkbenchDialog, ALongResponseIsAllInTheBoxWhenTheButtonsComeBack) {
  std::string body(Driver().LongLineBytes(), ' ');
  for (std::size_t at = 0; at < body.size(); ++at) body[at] = static_cast<char>('!' + at % 90);
  const std::string declaration = "charset=\"utf-8\" ";
  body.replace(0, declaration.size(), declaration);
  // A character past U+FFFF, two UTF-16 units, where the box's first 8 K-unit slice ends.
  body.replace(8 * 1024 - 1, 4, "\xF0\x9F\x98\x80");
  const std::size_t short_lines = body.size() / 50;
  for (std::size_t line = 0; line < short_lines; ++line) body += "\r\nline " + std::to_string(line);
  m_server.ServeText("/long", body, "text/plain");
  ReachWorkbench();
  const std::u16string before = Driver().Text(IDC_RESULT);
  Driver().SetText(IDC_URL, Url("/long"));

  ASSERT_TRUE(Transfer(IDC_GET));
  EXPECT_FALSE(Driver().ResultAppending());
  EXPECT_TRUE(Driver().Text(IDC_RESULT) == before + u"\r\n" + U16(body) + u"\r\n");

  Driver().Press(IDC_GET);
  ASSERT_TRUE(Driver().WaitFor([this] { return Driver().ResultAppending(); }, kPatienceMs));
  Driver().Press(ID_EDIT_CLEAR);
  EXPECT_TRUE(Driver().IsEnabled(IDC_GET) && Driver().IsEnabled(IDC_POST));
  Driver().ProcessEvents();  // a turn already due finds nothing left to append
  EXPECT_TRUE(Driver().Text(IDC_RESULT).empty());
}

TEST_F(WorkbenchDialog, PostSendsThePostDataTextWholeAsItStands) {
  ReachWorkbench();
  Driver().SetText(IDC_URL, Url("/echo"));
  Driver().SetText(IDC_REFERER, u"http://127.0.0.1/from here");
  Driver().SetText(IDC_POSTDATA, u"  name=a b&x=1\r\nline two  ");
  const std::u16string before = Driver().Text(IDC_RESULT);
  ASSERT_TRUE(Transfer(IDC_POST));
  EXPECT_EQ(AddedSince(before), u"\r\n" + m_reply_shown + u"\r\n");

  // Far beyond the 32 767 characters one may type into an edit, in lines of a thousand: an edit
  // may take time that grows with the square of a line's length to wrap it.
  std::string long_text;
  while (long_text.size() < 100000) {
    for (int pair = 0; pair < 100; ++pair) long_text += "key=value&";
    long_text += "\r\n";
  }
  Driver().SetClipboardText(U16(long_text));
  Driver().Press(IDC_PPASTE);
  ASSERT_TRUE(Transfer(IDC_POST));

  const std::vector<RecordedRequest> requests = m_server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, "  name=a b&x=1\r\nline two  ");
  EXPECT_EQ(Header(requests[0], "Referer"), "http://127.0.0.1/from here");
  EXPECT_EQ(requests[1].body.size(), long_text.size());
  EXPECT_EQ(requests[1].body, long_text);
}

TEST_F(WorkbenchDialog, APressWhileATransferRunsStartsNothing) {
  ReachWorkbench();
  Driver().SetText(IDC_URL, Url("/held"));
  const std::u16string before = Driver().Text(IDC_RESULT);
  Driver().Press(IDC_GET);
  ASSERT_TRUE(Driver().WaitFor([this] { return m_held_arrived.load(); }, kPatienceMs));
  // GET went out of use with the focus on it; the focus moved on, so keys, Esc among them,
  // still reach the dialog.
  EXPECT_NE(Driver().FocusedId(), 0);
  EXPECT_NE(Driver().FocusedId(), IDC_GET);

  Driver().Press(IDC_POST);
  EXPECT_FALSE(Driver().IsEnabled(IDC_POST));
  EXPECT_EQ(RunningWorkers(), 1u);
  m_release_held = true;
  ASSERT_TRUE(SendButtonsBack()) << "the running transfer brings both buttons back";
  ASSERT_TRUE(WaitForWorkers(10s));
  EXPECT_EQ(m_server.RequestCount(), 1u);
  EXPECT_EQ(AddedSince(before), u"\r\n" + m_reply_shown + u"\r\n");

  ASSERT_TRUE(Transfer(IDC_POST));
  const std::vector<RecordedRequest> requests = m_server.Requests();
  ASSERT_EQ(requests.size(), 2u) << "once it ended, the next press goes out";
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[1].method, "POST");
}

// The paste buttons drop spaces, and uPaste and rPaste line breaks too, so that an address
// copied with its line end works. Ctrl+V into a single-line edit keeps the first line, and what
// is typed or pasted stops at 32 767 units, as in a Windows edit; pPaste, which sets the text,
// does not.
TEST_F(WorkbenchDialog, PasteTakesTheClipboardTextAsAWindowsEditWould) {
  const std::u16string pasted = u"a b\tc";
  Driver().SetClipboardText(pasted);
  Driver().SetText(IDC_URL, u"old url");
  Driver().SetText(IDC_REFERER, u"old referer");
  Driver().SetText(IDC_POSTDATA, u"old\r\ndata");

  Driver().Press(IDC_UPASTE);
  EXPECT_EQ(Driver().Text(IDC_URL), u"ab\tc");
  EXPECT_EQ(Driver().DebugOutput(), std::vector<std::u16string>{pasted}) << "the text as found";

  Driver().SetClipboardText(u" x y \r\nz ");
  Driver().Press(IDC_RPASTE);
  Driver().Press(IDC_PPASTE);
  EXPECT_EQ(Driver().Text(IDC_REFERER), u"xyz");
  EXPECT_EQ(Driver().Text(IDC_POSTDATA), u"xy\r\nz");
  Driver().SetClipboardText(u"http://127.0.0.1/a\r\n");
  Driver().Press(IDC_UPASTE);
  EXPECT_EQ(Driver().Text(IDC_URL), u"http://127.0.0.1/a");

  Driver().SetClipboardPicture();
  Driver().Press(IDC_UPASTE);
  Driver().ClearClipboard();
  Driver().Press(IDC_RPASTE);
  Driver().Press(IDC_PPASTE);
  EXPECT_EQ(Driver().Text(IDC_URL), u"http://127.0.0.1/a");
  EXPECT_EQ(Driver().Text(IDC_REFERER), u"xyz");
  EXPECT_EQ(Driver().Text(IDC_POSTDATA), u"xy\r\nz");
  EXPECT_EQ(Driver().DebugOutput().size(), 4u) << "nothing written for a clipboard without text";

  Driver().SetClipboardText(u"http://127.0.0.1/b\r\nsecond line");
  Driver().SetText(IDC_URL, {});
  Driver().PressKey(IDC_URL, Key::V, pagetap::test::kControl);
  EXPECT_EQ(Driver().Text(IDC_URL), u"http://127.0.0.1/b");

  const std::u16string line(40000, u'a');
  Driver().SetClipboardText(line);
  Driver().SetText(IDC_URL, {});
  Driver().PressKey(IDC_URL, Key::V, pagetap::test::kControl);
  EXPECT_EQ(Driver().Text(IDC_URL), line.substr(0, 32767));
  // In lines of a hundred: an edit may take time that grows with the square of a line's length.
  std::u16string lines;
  while (lines.size() < 40000) lines += std::u16string(98, u'k') + u"\r\n";
  Driver().SetClipboardText(lines);
  Driver().SetText(IDC_POSTDATA, {});
  Driver().PressKey(IDC_POSTDATA, Key::V, pagetap::test::kControl);
  EXPECT_EQ(Driver().Text(IDC_POSTDATA), lines.substr(0, 32767));
  Driver().Type(IDC_POSTDATA, u"z");
  EXPECT_EQ(Driver().Text(IDC_POSTDATA).size(), 32767u) << "typing stops at the limit too";
  Driver().Press(IDC_PPASTE);
  EXPECT_EQ(Driver().Text(IDC_POSTDATA), lines);
}

TEST_F(WorkbenchDialog, ClearButtonsEmptyTheirEdits) {
  Driver().SetText(IDC_URL, u"u");
  Driver().SetText(IDC_REFERER, u"r");
  Driver().SetText(IDC_POSTDATA, u"p");
  ASSERT_FALSE(Driver().Text(IDC_RESULT).empty());

  Driver().Press(IDC_UCLEAR);
  EXPECT_TRUE(Driver().Text(IDC_URL).empty());
  EXPECT_EQ(Driver().Text(IDC_REFERER), u"r");
  Driver().Press(IDC_RCLEAR);
  EXPECT_TRUE(Driver().Text(IDC_REFERER).empty());
  EXPECT_EQ(Driver().Text(IDC_POSTDATA), u"p");
  Driver().Press(IDC_PCLEAR);
  EXPECT_TRUE(Driver().Text(IDC_POSTDATA).empty());
  EXPECT_FALSE(Driver().Text(IDC_RESULT).empty());
  Driver().Press(ID_EDIT_CLEAR);
  EXPECT_TRUE(Driver().Text(IDC_RESULT).empty());
}

// The result box's own tools, after the edit's standard entries on its context menu.
TEST_F(WorkbenchDialog, TheResultBoxMenuTellsWhatTheLastTransferWasAndHowToRepeatIt) {
  ReachWorkbench();
  const std::vector<std::u16string> before_any = Driver().ResultMenuTexts();
  const std::vector<std::u16string> tools{u"-",
                                          u"Find...",
                                          u"Find next",
                                          u"Find previous",
                                          u"Save as/The box's text (UTF-8)...",
                                          u"Save as/[The last response's bytes...]",
                                          u"Decode as/[UTF-8]",
                                          u"Decode as/[GBK]",
                                          u"Decode as/[Latin-1]",
                                          u"Decode as/[" + AnsiCodePageName() + u"]",
                                          u"[Format JSON]",
                                          u"[Transfer details]",
                                          u"[Copy as curl command]"};
  ASSERT_GT(before_any.size(), tools.size());
  EXPECT_TRUE(std::equal(tools.begin(), tools.end(), before_any.end() - tools.size()))
      << testing::PrintToString(before_any);
  const auto listed = [](const std::vector<std::u16string>& texts, std::u16string_view entry) {
    return std::any_of(texts.begin(), texts.end(), [entry](const std::u16string& text) {
      return text == entry || text == u"[" + std::u16string(entry) + u"]";
    });
  };
  for (std::u16string_view standard : {u"Copy", u"Paste", u"Select All"}) {
    EXPECT_TRUE(listed(before_any, standard)) << "the edit's own entries come first";
  }

  // Nothing listens on port 1: the result says nothing came, the details say why.
  Driver().SetText(IDC_URL, u"http://127.0.0.1:1/");
  std::u16string before = Driver().Text(IDC_RESULT);
  ASSERT_TRUE(Transfer(IDC_GET));
  EXPECT_EQ(AddedSince(before), u"\r\n" + U16("未收到任何信息!") + u"\r\n");
  EXPECT_NE(IndexOf(Driver().ResultToolTip(), u"Error: (7) "), -1) << "while its text comes last";
  before = Driver().Text(IDC_RESULT);
  Driver().ChooseResultMenu(u"Transfer details");
  const std::u16string details = AddedSince(before);
  EXPECT_TRUE(details.starts_with(u"\r\n---- Transfer details ----\r\n")) << details.size();
  EXPECT_NE(IndexOf(details, u"Status: no response"), -1);
  EXPECT_NE(IndexOf(details, u"Effective URL: http://127.0.0.1:1/"), -1);
  EXPECT_NE(IndexOf(details, u"Error: (7) "), -1);
  EXPECT_TRUE(Driver().ResultToolTip().empty()) << "the transfer's text is no longer last";

  Driver().SetText(IDC_URL, Url("/echo?q=1"));
  Driver().SetText(IDC_REFERER, u"http://127.0.0.1/it's");
  ASSERT_TRUE(Transfer(IDC_GET));
  const std::u16string tip = Driver().ResultToolTip();
  EXPECT_NE(IndexOf(tip, u"Status: HTTP/1.1 200 OK"), -1) << testing::PrintToString(tip);
  EXPECT_NE(IndexOf(tip, u"Effective URL: " + Url("/echo?q=1")), -1);
  EXPECT_EQ(IndexOf(tip, u"Error"), -1);
  Driver().ChooseResultMenu(u"Copy as curl command");
  const std::u16string command = Driver().ClipboardText();
  EXPECT_TRUE(command.starts_with(u"curl ")) << testing::PrintToString(command);
  EXPECT_NE(IndexOf(command, u" -e 'http://127.0.0.1/it'\\''s'"), -1);
  EXPECT_TRUE(command.ends_with(u" '" + Url("/echo?q=1") + u"'"));
  const std::vector<std::u16string> after = Driver().ResultMenuTexts();
  EXPECT_NE(std::find(after.begin(), after.end(), u"Format JSON"), after.end());
}

// The last response's bytes read again in another code page, pretty-printed as JSON, and
// saved; the box's text saved as UTF-8. Each appends its result as a transfer does.
TEST_F(WorkbenchDialog, TheLastResponseIsDecodedAgainFormattedAndSaved) {
  ReachWorkbench();
  Driver().SetText(IDC_URL, Url("/bytes"));
  ASSERT_TRUE(Transfer(IDC_GET));
  const auto tool = [this](std::u16string_view entry) {
    const std::u16string before = Driver().Text(IDC_RESULT);
    Driver().ChooseResultMenu(entry);
    EXPECT_TRUE(Driver().WaitFor([] { return !WorkbenchClaimed(); }, kPatienceMs));
    return AddedSince(before);
  };
  EXPECT_EQ(tool(u"Decode as/Latin-1"), u"\r\ncaf\u00E9 \u00D6\u00D0\u00CE\u00C4\r\n");
  EXPECT_NE(IndexOf(tool(u"Decode as/GBK"), U16("中文")), -1);
  EXPECT_NE(IndexOf(tool(u"Format JSON"), u"not JSON"), -1);

  const std::filesystem::path bytes_file = m_directory.Path() / "response.bin";
  Driver().AnswerNextQuestion(bytes_file.u16string());
  Driver().ChooseResultMenu(u"Save as/The last response's bytes...");
  ASSERT_TRUE(Driver().WaitFor([] { return !WorkbenchClaimed(); }, kPatienceMs));
  std::ifstream saved_bytes(bytes_file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved_bytes), {}), kBytes);

  Driver().SetText(IDC_URL, Url("/json"));
  ASSERT_TRUE(Transfer(IDC_GET));
  const std::u16string formatted = tool(u"Format JSON");
  EXPECT_NE(IndexOf(formatted, U16("\"name\" : \"回声\"")), -1)
      << testing::PrintToString(formatted);
  EXPECT_NE(IndexOf(formatted, u"{\r\n"), -1) << "one member a line";

  const std::filesystem::path text_file = m_directory.Path() / U16("结果.txt");
  Driver().AnswerNextQuestion(text_file.u16string());
  Driver().ChooseResultMenu(u"Save as/The box's text (UTF-8)...");
  ASSERT_TRUE(WaitForWorkers(10s));
  std::ifstream saved_text(text_file, std::ios::binary);
  EXPECT_EQ(U16(std::string(std::istreambuf_iterator<char>(saved_text), {})),
            Driver().Text(IDC_RESULT));
}

// Ctrl+F asks for the text, F3 and Shift+F3 go on forward and backward, wrapping around.
TEST_F(WorkbenchDialog, FindSelectsEachOccurrenceInTurn) {
  Driver().SetText(IDC_RESULT, u"alpha beta\r\nalpha gamma");
  const auto selected = [this] {
    std::size_t from = 0;
    std::size_t to = 0;
    Driver().Face().ResultSelection(from, to);
    return std::pair(from, to);
  };
  const auto find = [&](Key key, unsigned modifiers, std::pair<std::size_t, std::size_t> match) {
    Driver().PressKey(IDC_RESULT, key, modifiers);
    EXPECT_TRUE(Driver().WaitFor([&] { return selected() == match; }, kPatienceMs))
        << match.first << " was not selected";
  };
  Driver().AnswerNextQuestion(u"alpha");
  find(Key::F, pagetap::test::kControl, {0, 5});
  find(Key::F3, pagetap::test::kNoModifiers, {12, 17});
  find(Key::F3, pagetap::test::kNoModifiers, {0, 5});
  find(Key::F3, pagetap::test::kShift, {12, 17});
  EXPECT_EQ(Driver().FocusedId(), IDC_RESULT);

  Driver().AnswerNextQuestion(u"zeta");
  Driver().PressKey(IDC_RESULT, Key::F, pagetap::test::kControl);
  ASSERT_TRUE(WaitForWorkers(10s));
  Driver().DeliverNotices();
  const std::pair<std::size_t, std::size_t> last_match{12, 17};
  EXPECT_EQ(selected(), last_match) << "nothing found, nothing moved";
}

namespace {

class WorkbenchDialogFromStart : public WorkbenchDialog {
 protected:
  void Tick(int id, bool checked) {
    if (Driver().IsChecked(id) != checked) Driver().Press(id);
    ASSERT_EQ(Driver().IsChecked(id), checked);
  }

  ScopedEnvironment m_workbench{"PAGETAP_WORKBENCH", "1"};
};

}  // namespace

TEST_F(WorkbenchDialogFromStart, CheckBoxesTraceShowHeadersAndKeepCookies) {
  ASSERT_TRUE(Driver().IsEnabled(IDC_GET) && Driver().IsEnabled(IDC_POST));
  Driver().SetText(IDC_URL, Url("/echo"));

  Tick(IDC_DEBUG, true);
  std::u16string before = Driver().Text(IDC_RESULT);
  ASSERT_TRUE(Transfer(IDC_GET));
  std::u16string added = AddedSince(before);
  EXPECT_TRUE(added.ends_with(m_reply_shown + u"\r\n")) << testing::PrintToString(added);
  EXPECT_GT(IndexOf(added, u"GET /echo HTTP/1.1"), 0) << "the trace comes first";
  EXPECT_EQ(IndexOf(added, u"HTTP/1.1 200"), -1) << "no response headers";

  Tick(IDC_DEBUG, false);
  Tick(IDC_HEAD, true);
  before = Driver().Text(IDC_RESULT);
  ASSERT_TRUE(Transfer(IDC_GET));
  added = AddedSince(before);
  EXPECT_TRUE(added.starts_with(u"\r\nHTTP/1.1 200 OK\r\n")) << testing::PrintToString(added);
  EXPECT_TRUE(added.ends_with(m_reply_shown + u"\r\n"));
  EXPECT_EQ(IndexOf(added, u"GET /echo"), -1) << "no trace";

  Tick(IDC_HEAD, false);
  Tick(IDC_SAVECOOKIE, true);
  Driver().SetText(IDC_URL, Url("/cookie/set"));
  ASSERT_TRUE(Transfer(IDC_GET));
  std::ifstream file(m_directory.Path() / kCookieFile);
  const std::string saved{std::istreambuf_iterator<char>(file), {}};
  EXPECT_NE(saved.find("session\tabc123"), std::string::npos) << saved;

  Tick(IDC_SAVECOOKIE, false);
  Tick(IDC_SENDCOOKIE, true);
  Driver().SetText(IDC_URL, Url("/echo"));
  ASSERT_TRUE(Transfer(IDC_POST));

  const std::vector<RecordedRequest> requests = m_server.Requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(Header(requests[2], "Cookie"), "");
  EXPECT_EQ(requests[3].method, "POST");
  EXPECT_EQ(Header(requests[3], "Cookie"), "session=abc123");
}
