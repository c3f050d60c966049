/*
 * Tests the workbench path, where a form's URL, referer and post data, together with the four
 * process-wide TransferSwitches, become one transfer through WorkbenchTransfer. Each transfer
 * replaces the caller's body and starts a fresh trace. The fixture stores the switches right
 * before each transfer, so every case runs with exactly the switches it names. The cookie cases
 * read the file in each case's own current directory to see when it is created, kept, replaced or
 * merged. Other cases check the claim that admits one workbench transfer at a time, that a
 * concurrent ordinary request ignores the switches, and that CurlCommand's shell words and a real
 * curl's request match the transfer.
 */
#include "http/CreateRequest.h"
#include "http/CurlCommand.h"
#include "http/HttpRequest.h"
#include "http/Trace.h"
#include "http/TransferSwitches.h"
#include "http/Workbench.h"
#include "platform/Limits.h"
#include "tests/support/TempCurrentDirectory.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using pagetap::test::RecordedRequest;
using pagetap::test::TempCurrentDirectory;
using pagetap::test::TestServer;

namespace {

// All four default to false, so a designated initialiser such as {.debug = true} turns on only the
// switches it names.
struct Switches {
  bool debug = false;
  bool head = false;
  bool send_cookie = false;
  bool save_cookie = false;
};

std::string Header(const RecordedRequest& request, const std::string& name) {
  const auto found = request.headers.find(name);
  return found == request.headers.end() ? std::string("<absent>") : found->second;
}

// Reads the whole file in binary, so the cookie file's tabs and line ends come back unchanged.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // Each search restarts one past the last match, so overlapping occurrences count: "aaa" holds
  // "aa" twice.
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Every case runs in a fresh current directory, where the cookie file lands.
class WorkbenchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_server.ServeText("/page", "the page");
    m_server.ServeSetCookie("/login", "session=abc; Path=/");
    m_server.ServeSetCookie("/other", "theme=dark; Path=/");
    // /slow sends "drip " four times, as the end of the body checked later shows, which is slow
    // enough for another request to overlap it.
    m_server.ServeDrip("/slow", "drip ", 4, 150ms);
    m_server.Start();
  }

  // Stores the switches, then runs the workbench transfer into m_body. An empty referer and empty
  // post data stand for no Referer header and a POST without a body.
  void Run(RequestKind kind, const std::string& path, Switches switches,
           const std::string& referer = "", const std::string& post_data = "") {
    myCurl::TransferSwitches.Store(
        {switches.debug, switches.head, switches.send_cookie, switches.save_cookie});
    WorkbenchTransfer(kind, {m_server.BaseUrl() + path, referer, post_data}, m_body);
  }

  RecordedRequest Last() const { return m_server.Requests().back(); }

  TempCurrentDirectory m_directory;
  TestServer m_server;
  // Starts out non-empty so that each case can see the transfer replace the body rather than add
  // to it.
  std::string m_body = "left from an earlier transfer";
};

TEST_F(WorkbenchTest, FormTextsBecomeTheRequest) {
  Run(RequestKind::Get, "/page", {});
  EXPECT_EQ(m_body, "the page");
  EXPECT_EQ(Last().method, "GET");
  EXPECT_EQ(Header(Last(), "Referer"), "<absent>");

  Run(RequestKind::Post, "/page", {}, "http://from.invalid/?a=b", "name=\xD6\xD0&x=1 2");
  EXPECT_EQ(Last().method, "POST");
  EXPECT_EQ(Last().body, "name=\xD6\xD0&x=1 2");
  EXPECT_EQ(Header(Last(), "Referer"), "http://from.invalid/?a=b");

  Run(RequestKind::Post, "/page", {});
  EXPECT_EQ(Last().method, "POST");
  EXPECT_EQ(Last().body, "");
  EXPECT_EQ(Header(Last(), "Content-Length"), "0");

  // The worker's own steps keep their transfer's facts for the window, each text bounded.
  FormSnapshot = {m_server.BaseUrl() + "/page", "", "a=1"};
  // WorkbenchPost reads the FormSnapshot global and fills ResponseBody and LastTransferFacts.
  WorkbenchPost();
  EXPECT_EQ(ResponseBody, "the page");
  EXPECT_TRUE(LastTransferFacts.performed);
  EXPECT_EQ(LastTransferFacts.response_code, 200);
  EXPECT_EQ(LastTransferFacts.effective_url, FormSnapshot.url);
  // Adding 100000 characters makes the URL longer than kTransferFactChars, so the stored
  // effective_url holds only its first kTransferFactChars characters.
  FormSnapshot.url += "?" + std::string(100000, 'q');
  WorkbenchGet();
  EXPECT_EQ(LastTransferFacts.effective_url, FormSnapshot.url.substr(0, kTransferFactChars));
}

TEST_F(WorkbenchTest, EachTransferStartsWithAnEmptyBodyAndTrace) {
  Run(RequestKind::Get, "/page", {.debug = true});
  EXPECT_NE(TraceLogText(), "");
  // With debug off the second trace is empty, which shows that the first trace was cleared rather
  // than kept.
  Run(RequestKind::Get, "/page", {});
  EXPECT_EQ(TraceLogText(), "");
  EXPECT_EQ(m_body, "the page");
}

TEST_F(WorkbenchTest, TraceShowsWhatWasSentAndNothingOfTheResponse) {
  Run(RequestKind::Get, "/page", {.debug = true});
  const std::string get_trace = TraceLogText();
  EXPECT_EQ(get_trace.rfind("[TEXT]\r\n", 0), 0u) << get_trace;
  // One HEADER_OUT block, no DATA_OUT block and no response text: for a GET the trace keeps only
  // the outgoing head.
  EXPECT_EQ(Count(get_trace, "[HEADER_OUT]\r\n"), 1u) << get_trace;
  EXPECT_NE(get_trace.find("[HEADER_OUT]\r\nGET /page HTTP/1.1\r\nHost: 127.0.0.1:"),
            std::string::npos);
  EXPECT_NE(get_trace.find("\r\nUser-Agent: Mozilla/5.0 (Windows NT 5.1; rv:26.0) Gecko/20100101 "
                           "Firefox/26.0\r\n"),
            std::string::npos);
  EXPECT_EQ(get_trace.find("[DATA_OUT]"), std::string::npos);
  EXPECT_EQ(get_trace.find("the page"), std::string::npos);

  Run(RequestKind::Post, "/page", {.debug = true}, "", "a=1&b=2");
  const std::string post_trace = TraceLogText();
  EXPECT_NE(post_trace.find("[HEADER_OUT]\r\nPOST /page HTTP/1.1\r\n"), std::string::npos);
  // For a POST the data that was sent appears in a DATA_OUT block that ends with a blank line.
  EXPECT_NE(post_trace.find("[DATA_OUT]\r\na=1&b=2\r\n\r\n"), std::string::npos) << post_trace;
}

TEST_F(WorkbenchTest, SavedCookiesAreSentByTheNextTransfer) {
  // With send_cookie alone and no cookie file yet, no Cookie header is sent and the file is not
  // created.
  Run(RequestKind::Get, "/page", {.send_cookie = true});
  EXPECT_EQ(Header(Last(), "Cookie"), "<absent>") << "no cookie file yet";
  EXPECT_FALSE(std::filesystem::exists(kCookieFile));

  Run(RequestKind::Post, "/login", {.save_cookie = true});
  // kCookieFile is relative, so it lands in the fixture's temporary directory under the name
  // testcookie.txt.
  ASSERT_TRUE(std::filesystem::exists(m_directory.Path() / "testcookie.txt"));
  // Each cookie line stores the name and the value separated by a tab.
  EXPECT_NE(ReadFile(kCookieFile).find("session\tabc"), std::string::npos);

  Run(RequestKind::Get, "/page", {.send_cookie = true});
  EXPECT_EQ(Header(Last(), "Cookie"), "session=abc");
  Run(RequestKind::Post, "/page", {.send_cookie = true});
  EXPECT_EQ(Header(Last(), "Cookie"), "session=abc");
}

TEST_F(WorkbenchTest, TheCookieFileChangesOnlyWhenSavingWithCookiesInHand) {
  // The steps below cover four states: send only keeps the file; save with no cookie received
  // keeps it; save alone replaces it with this transfer's cookies; send plus save carries the
  // file's cookies through the transfer and writes them back along with the new one.
  Run(RequestKind::Get, "/login", {.save_cookie = true});
  const std::string saved = ReadFile(kCookieFile);

  Run(RequestKind::Get, "/other", {.send_cookie = true});
  EXPECT_EQ(ReadFile(kCookieFile), saved) << "SaveCookie off leaves the file alone";

  Run(RequestKind::Get, "/page", {.save_cookie = true});
  EXPECT_EQ(ReadFile(kCookieFile), saved) << "nothing to save: the file stays as it was";

  Run(RequestKind::Get, "/other", {.save_cookie = true});
  const std::string replaced = ReadFile(kCookieFile);
  EXPECT_NE(replaced.find("theme\tdark"), std::string::npos);
  EXPECT_EQ(replaced.find("session"), std::string::npos) << "only this transfer's cookies";

  Run(RequestKind::Get, "/login", {.send_cookie = true, .save_cookie = true});
  const std::string merged = ReadFile(kCookieFile);
  EXPECT_NE(merged.find("theme\tdark"), std::string::npos);
  EXPECT_NE(merged.find("session\tabc"), std::string::npos);
}

TEST_F(WorkbenchTest, AConcurrentCatalogueTransferIgnoresTheWorkbenchSwitches) {
  // The workbench transfer runs on its own thread against /slow with debug and head on.
  // WaitForRequests makes sure it has reached the server before the other request starts, so the
  // two overlap.
  std::thread workbench([&] { Run(RequestKind::Get, "/slow", {.debug = true, .head = true}); });
  EXPECT_TRUE(m_server.WaitForRequests(1, 10s));

  std::string body;
  auto other = CreateRequest(RequestKind::Get, m_server.BaseUrl() + "/page");
  other->Perform(&body, nullptr);
  // The ordinary request is destroyed before the join, while the workbench transfer may still be
  // running. The checks below show that neither its transfer nor its destruction disturbed the
  // workbench's switches.
  other.reset();
  workbench.join();

  EXPECT_EQ(body, "the page");
  EXPECT_EQ(m_body.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
  // The last 20 characters are the four "drip " pieces of 5 characters each.
  EXPECT_EQ(m_body.substr(m_body.size() - 20), "drip drip drip drip ");
  const std::string trace = TraceLogText();
  EXPECT_NE(trace.find("GET /slow HTTP/1.1"), std::string::npos);
  EXPECT_EQ(trace.find("GET /page HTTP/1.1"), std::string::npos);
}

// A claim succeeds only while none is held, and ReleaseWorkbench frees it. The case releases at
// the end so that later cases find the workbench free.
TEST(WorkbenchClaim, OnlyOneTransferAtATime) {
  EXPECT_FALSE(WorkbenchClaimed());
  ASSERT_TRUE(ClaimWorkbench());
  EXPECT_TRUE(WorkbenchClaimed());
  EXPECT_FALSE(ClaimWorkbench());
  EXPECT_TRUE(WorkbenchClaimed()) << "a refused claim leaves the holder's";
  ReleaseWorkbench();
  EXPECT_FALSE(WorkbenchClaimed());
  EXPECT_TRUE(ClaimWorkbench());
  ReleaseWorkbench();
}

// The user agent as CurlCommand writes it, inside single quotes.
const std::string kQuotedAgent =
    "'Mozilla/5.0 (Windows NT 5.1; rv:26.0) Gecko/20100101 Firefox/26.0'";

#ifndef _WIN32
// What a POSIX shell makes of `command`: the words it hands the program, its name first. A shell
// function named curl stands in for the program and writes them out, each ended by a NUL.
std::vector<std::string> ShellWords(const std::string& command) {
  // The command reaches the shell through an environment variable and eval, so the popen string
  // needs no quoting of the text under test.
  setenv("PAGETAP_CURL_COMMAND", command.c_str(), 1);
  // printf '%s\0' writes each argument exactly, newlines and empty words included; no argument can
  // hold a NUL, so the NUL separator can always be split on.
  FILE* shell = popen(
      "curl() { printf 'curl\\0'; for word; do printf '%s\\0' \"$word\"; done; }; "
      "eval \"$PAGETAP_CURL_COMMAND\"",
      "r");
  std::string output;
  char buffer[4096];
  // If popen fails, output stays empty and no words come back.
  for (std::size_t got; shell && (got = std::fread(buffer, 1, sizeof buffer, shell)) > 0;) {
    output.append(buffer, got);
  }
  if (shell) pclose(shell);
  std::vector<std::string> words;
  // Every NUL ends a word, and the shell function ends each word with one, so no text is left
  // after the last NUL.
  for (std::size_t start = 0, end; (end = output.find('\0', start)) != std::string::npos;
       start = end + 1) {
    words.push_back(output.substr(start, end - start));
  }
  return words;
}
#endif

// The command line as a person pastes it, and the words a shell makes of it: every awkward byte
// reaches curl as it was in the form, whatever the shell would otherwise do with it.
TEST(WorkbenchCurlCommand, QuotesEveryAwkwardTextForTheShell) {
  const std::string agent = myCurl::kUserAgent;
  struct Row {
    RequestKind kind;
    FormSnapshotTexts form;
    myCurl::SwitchValues switches;
    std::string command;
    std::vector<std::string> words;
  };
  // A single quote inside a text becomes '\'' (close the quotes, add an escaped quote, reopen).
  // Text with no awkward characters such as a=1 stays unquoted, empty post data becomes '', and a
  // URL starting with '-' is preceded by --url.
  const std::vector<Row> rows = {
      {RequestKind::Get,
       {"http://127.0.0.1:8080/page?a=1", "", ""},
       {},
       "curl --compressed -A " + kQuotedAgent + " 'http://127.0.0.1:8080/page?a=1'",
       {"curl", "--compressed", "-A", agent, "http://127.0.0.1:8080/page?a=1"}},
      {RequestKind::Post,
       {"https://example.test/a b?x='2'&y=$PATH", "http://from.test/`id`#top",
        "-d @file \"q\" 'single' !bang *star\nline2 \xE4\xB8\xAD \\ \xD6\xD0"},
       {true, true, true, true},
       "curl -v -i -k --compressed -A " + kQuotedAgent +
           " -e 'http://from.test/`id`#top' -b testcookie.txt -c testcookie.txt --data-raw "
           "'-d @file \"q\" '\\''single'\\'' !bang *star\nline2 \xE4\xB8\xAD \\ \xD6\xD0' "
           "'https://example.test/a b?x='\\''2'\\''&y=$PATH'",
       {"curl", "-v", "-i", "-k", "--compressed", "-A", agent, "-e", "http://from.test/`id`#top",
        "-b", "testcookie.txt", "-c", "testcookie.txt", "--data-raw",
        "-d @file \"q\" 'single' !bang *star\nline2 \xE4\xB8\xAD \\ \xD6\xD0",
        "https://example.test/a b?x='2'&y=$PATH"}},
      // An empty POST still says so; "https" anywhere turns the checks off; a text ends at NUL.
      {RequestKind::Post,
       {"http://x.test/?next=https", "~user", std::string("a=1\0b=2", 7)},
       {false, false, true, false},
       "curl -k --compressed -A " + kQuotedAgent +
           " -e '~user' -b testcookie.txt --data-raw a=1 'http://x.test/?next=https'",
       {"curl", "-k", "--compressed", "-A", agent, "-e", "~user", "-b", "testcookie.txt",
        "--data-raw", "a=1", "http://x.test/?next=https"}},
      {RequestKind::Post,
       {std::string("-o/tmp/x\0.test", 15), "", ""},
       {false, true, false, true},
       "curl -i --compressed -A " + kQuotedAgent +
           " -c testcookie.txt --data-raw '' --url -o/tmp/x",
       {"curl", "-i", "--compressed", "-A", agent, "-c", "testcookie.txt", "--data-raw", "",
        "--url", "-o/tmp/x"}},
  };
  for (const Row& row : rows) {
    const std::string command = CurlCommand(row.kind, row.form, row.switches);
    EXPECT_EQ(command, row.command);
#ifndef _WIN32
    // The word check runs only off Windows, as ShellWords needs popen and a POSIX shell.
    EXPECT_EQ(ShellWords(command), row.words) << command;
#endif
  }
}

// The real curl program, run as the command says, sends what the workbench's transfer sent; only
// the encodings it offers differ, as --compressed offers all it knows.
TEST_F(WorkbenchTest, TheCurlCommandSendsWhatTheTransferSent) {
#ifdef _WIN32
  GTEST_SKIP() << "the command is for a POSIX shell";
#else
  // command -v exits non-zero when no curl is on the PATH, so the case is skipped instead of
  // failing.
  if (std::system("command -v curl > /dev/null") != 0) GTEST_SKIP() << "no curl program";
  // This first transfer saves a cookie file, so the send_cookie switch below gives both the
  // transfer and curl a cookie to send.
  Run(RequestKind::Get, "/login", {.save_cookie = true});
  const FormSnapshotTexts form{m_server.BaseUrl() + "/page?a=1&b=%20", "http://from.test/`id` 'x'",
                               "@file -n=\"1\" & !x\n\xE4\xB8\xAD"};
  // Debug, head and send_cookie are on and save_cookie is off, so neither run rewrites the cookie
  // file that both read.
  const myCurl::SwitchValues switches{true, true, true, false};
  for (const RequestKind kind : {RequestKind::Get, RequestKind::Post}) {
    // The switches are stored again on each pass because a switch-following transfer puts them
    // back to rest after it runs.
    myCurl::TransferSwitches.Store(switches);
    WorkbenchTransfer(kind, form, m_body);
    const RecordedRequest ours = Last();
    // curl's output is discarded: only its exit status and the request the server recorded matter.
    const std::string command = CurlCommand(kind, form, switches) + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const RecordedRequest theirs = Last();
    EXPECT_EQ(theirs.method, ours.method);
    EXPECT_EQ(theirs.target, ours.target);
    EXPECT_EQ(theirs.body, ours.body);
    for (const char* name :
         {"User-Agent", "Referer", "Cookie", "Content-Type", "Content-Length", "Accept"}) {
      EXPECT_EQ(Header(theirs, name), Header(ours, name)) << name;
    }
  }
#endif
}

}  // namespace
