/*
 * Drives the request classes against a local TestServer and checks both ends of each transfer:
 * what the server recorded (method, target, headers, body) and what the caller got back (the
 * appended body, the status pointer and the TransferFacts snapshot). A request comes from
 * CreateRequest, is set up with calls such as SetReferer, SetPostData, LimitBody or
 * FollowTransferSwitches, and is then performed; Facts is read afterwards. TransferSwitches is
 * process-wide state, so the fixture clears it in SetUp and several cases check that a
 * switch-following transfer puts it back to rest. Failure cases cover refused connections,
 * time-outs, body limits, shutdown, protocol limits and cookies.
 */
#include "http/AppendBody.h"
#include "http/CreateRequest.h"
#include "http/HttpGetRequest.h"
#include "http/HttpPostRequest.h"
#include "http/Trace.h"
#include "http/TransferSwitches.h"
#include "platform/Workers.h"
#include "tests/support/BesideTestProgram.h"
#include "tests/support/TempCurrentDirectory.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

using namespace std::chrono_literals;
using pagetap::test::RecordedRequest;
using pagetap::test::Scheme;
using pagetap::test::TempCurrentDirectory;
using pagetap::test::TestServer;

namespace {

// Builds a request, performs it once into a fresh string and returns that string. The temporary
// request is destroyed at the end of the statement, so its Facts cannot be read from here; status,
// when given, goes straight to Perform.
std::string Fetch(RequestKind kind, const std::string& url, long* status = nullptr) {
  std::string body;
  CreateRequest(kind, url)->Perform(&body, status);
  return body;
}

// Returns the marker <absent> when the server recorded no such header, so a header that was never
// sent compares unequal to one sent with an empty value.
std::string Header(const RecordedRequest& request, const std::string& name) {
  const auto found = request.headers.find(name);
  return found == request.headers.end() ? std::string("<absent>") : found->second;
}

// The four values go in the order debug, head, send_cookie, save_cookie, which is the order of the
// aggregate that TransferSwitches.Store takes.
void SetSwitches(bool debug, bool head, bool send_cookie, bool save_cookie) {
  myCurl::TransferSwitches.Store({debug, head, send_cookie, save_cookie});
}

// At rest, debug and head are off and both cookie switches are on. This differs from the all-off
// state the fixture stores, so a true result shows that something reset the switches.
bool SwitchesAtRest() {
  const auto now = myCurl::TransferSwitches.Load();
  return !now.debug && !now.head && now.send_cookie && now.save_cookie;
}

// Each case gets its own TestServer. SetUp turns every switch off first because TransferSwitches
// is shared by the whole process and an earlier case may have left it set.
class HttpRequestTest : public ::testing::Test {
 protected:
  void SetUp() override { SetSwitches(false, false, false, false); }
  TestServer m_server;
};

TEST_F(HttpRequestTest, SendsTheFixedHeadersAndAppendsTheBody) {
  m_server.ServeText("/page", "hello");
  m_server.Routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("no such page", "text/plain");
  });
  m_server.Routes().Get("/gone",
                        [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  m_server.Start();

  // The body starts out holding 5 bytes to show that Perform appends rather than replaces.
  // decoded_bytes later counts only the 5 new bytes, not the 10 the string ends with.
  std::string body = "kept ";
  long status = 0;
  auto request = CreateRequest(RequestKind::Get, m_server.BaseUrl() + "/page");
  // Before Perform the facts report that nothing has run.
  EXPECT_FALSE(request->Facts().performed);
  request->Perform(&body, &status);
  EXPECT_EQ(body, "kept hello");
  EXPECT_EQ(status, 200);
  const TransferFacts facts = request->Facts();
  EXPECT_TRUE(facts.performed);
  EXPECT_EQ(facts.status_line, "HTTP/1.1 200 OK");
  EXPECT_EQ(facts.http_version, "1.1");
  EXPECT_EQ(facts.response_code, 200);
  // 40 is only a floor that a status line plus the server's headers exceed, so this checks just
  // that the head bytes were counted.
  EXPECT_GT(facts.header_bytes, 40);
  EXPECT_GT(facts.body_bytes, 0);
  EXPECT_EQ(facts.decoded_bytes, 5) << "only what this transfer added";
  EXPECT_GT(facts.total_microseconds, 0);
  EXPECT_EQ(facts.effective_url, m_server.BaseUrl() + "/page");
  EXPECT_EQ(facts.content_type, "text/plain");
  EXPECT_EQ(facts.error, "");

  const auto seen = m_server.Requests().at(0);
  EXPECT_EQ(seen.method, "GET");
  EXPECT_EQ(Header(seen, "User-Agent"),
            "Mozilla/5.0 (Windows NT 5.1; rv:26.0) Gecko/20100101 Firefox/26.0");
  EXPECT_EQ(Header(seen, "Accept-Encoding"), "gzip, deflate");
  EXPECT_EQ(Header(seen, "Referer"), "<absent>");
  EXPECT_EQ(Header(seen, "Cookie"), "<absent>");

  EXPECT_EQ(Fetch(RequestKind::Get, m_server.BaseUrl() + "/missing", &status), "no such page");
  EXPECT_EQ(status, 404) << "an error status is no failure: its body is the result";

  // /gone answers 404 with no content at all. The body is cleared first so that an empty result
  // can be seen, and the facts still describe a complete exchange with no Content-Type.
  auto gone = CreateRequest(RequestKind::Get, m_server.BaseUrl() + "/gone");
  body.clear();
  gone->Perform(&body, &status);
  EXPECT_EQ(body, "");
  EXPECT_EQ(gone->Facts().response_code, 404);
  EXPECT_EQ(gone->Facts().status_line, "HTTP/1.1 404 Not Found");
  EXPECT_EQ(gone->Facts().body_bytes, 0);
  EXPECT_EQ(gone->Facts().content_type, "");
  EXPECT_EQ(gone->Facts().error, "") << "an empty answer is still a complete transfer";
}

TEST_F(HttpRequestTest, EncodedBodiesArriveDecoded) {
  // 5000 repeated characters compress far below the 200-byte bound checked on body_bytes, which
  // lets the test tell the packed size from the decoded one.
  const std::string text(5000, 'z');
  m_server.ServeGzip("/gzip", "gzip " + text);
  m_server.ServeDeflate("/deflate", "deflate " + text);
  m_server.Start();
  EXPECT_EQ(Fetch(RequestKind::Get, m_server.BaseUrl() + "/gzip"), "gzip " + text);
  EXPECT_EQ(Fetch(RequestKind::Get, m_server.BaseUrl() + "/deflate"), "deflate " + text);

  std::string body;
  auto request = CreateRequest(RequestKind::Get, m_server.BaseUrl() + "/gzip");
  request->Perform(&body, nullptr);
  // 5005 is the 5000 characters plus the 5 of "gzip "; decoded_bytes counts the text after
  // decompression.
  EXPECT_EQ(request->Facts().decoded_bytes, 5005);
  EXPECT_GT(request->Facts().body_bytes, 0);
  EXPECT_LT(request->Facts().body_bytes, 200) << "the packed bytes, as they came";
}

// Long bodies come in many pieces: with an announced length the string makes room once, with
// a compressed one the announcement is short of the decoded text and the string grows on.
TEST_F(HttpRequestTest, LongBodiesArriveWholeAfterWhatTheStringHeld) {
  // Numbered lines are added until the text reaches 3 << 20 = 3145728 bytes. Because every line
  // differs, a piece that lands in the wrong place makes the comparison fail.
  std::string text;
  for (int line = 0; text.size() < (3u << 20); ++line)
    text += "line " + std::to_string(line) + "\n";
  m_server.ServeText("/long", text);
  m_server.ServeGzip("/long-gzip", text);
  m_server.Start();
  // The same text is served both plain and gzip-compressed, so both ways the body string grows are
  // exercised.
  for (const char* path : {"/long", "/long-gzip"}) {
    std::string body = "kept ";
    CreateRequest(RequestKind::Get, m_server.BaseUrl() + path)->Perform(&body, nullptr);
    EXPECT_EQ(body.size(), text.size() + 5) << path;
    // EXPECT_TRUE on == keeps gtest from printing two multi-megabyte strings when the check fails.
    EXPECT_TRUE(body == "kept " + text) << path;
  }
}

// The redirect's own body and 302 come back, the server sees one request, and effective_url stays
// on /moved. A followed redirect would show the target's text and a second request.
TEST_F(HttpRequestTest, RedirectIsNotFollowed) {
  m_server.ServeText("/target", "the target");
  m_server.ServeRedirect("/moved", "/target", 302, "moved away");
  m_server.Start();
  long status = 0;
  std::string body;
  auto request = CreateRequest(RequestKind::Get, m_server.BaseUrl() + "/moved");
  request->Perform(&body, &status);
  EXPECT_EQ(body, "moved away");
  EXPECT_EQ(status, 302);
  EXPECT_EQ(m_server.RequestCount(), 1u);
  EXPECT_EQ(request->Facts().status_line, "HTTP/1.1 302 Found");
  EXPECT_EQ(request->Facts().effective_url, m_server.BaseUrl() + "/moved");
}

TEST_F(HttpRequestTest, RefererIsSentOnlyWhenSet) {
  m_server.ServeText("/page", "ok");
  m_server.Start();
  std::string body;
  auto request = CreateRequest(RequestKind::Get, m_server.BaseUrl() + "/page");
  // The referer carries ? and & to show that it is sent exactly as set.
  request->SetReferer("http://example.invalid/from?a=1&b=2");
  request->Perform(&body, nullptr);
  // A second request without SetReferer checks that no Referer carries over from the first.
  Fetch(RequestKind::Get, m_server.BaseUrl() + "/page");

  const auto seen = m_server.Requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(Header(seen[0], "Referer"), "http://example.invalid/from?a=1&b=2");
  EXPECT_EQ(Header(seen[1], "Referer"), "<absent>");
}

TEST_F(HttpRequestTest, PostSendsItsDataOrGoesOutWithoutABody) {
  m_server.ServeText("/form", "posted");
  m_server.Start();

  std::string body;
  auto with_data = CreateRequest(RequestKind::Post, m_server.BaseUrl() + "/form");
  // The data includes bytes above 127, and the server must receive them unchanged.
  with_data->SetPostData("a=1&b=\xE4\xB8\xAD");
  with_data->Perform(&body, nullptr);
  EXPECT_EQ(body, "posted");
  // A POST with no data still goes out as a POST, and it declares a Content-Length of 0.
  EXPECT_EQ(Fetch(RequestKind::Post, m_server.BaseUrl() + "/form"), "posted");

  const auto seen = m_server.Requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].body, "a=1&b=\xE4\xB8\xAD");
  EXPECT_EQ(seen[1].method, "POST");
  EXPECT_EQ(seen[1].body, "");
  EXPECT_EQ(Header(seen[1], "Content-Length"), "0");

  // libcurl sends a body this large only after the server's "100 Continue", and then the test
  // server refuses a form that long: two heads arrive, and the facts keep the last status line.
  auto expecting = CreateRequest(RequestKind::Post, m_server.BaseUrl() + "/form");
  expecting->SetPostData(std::string(2u << 20, 'd'));
  // Head is switched on and followed, so the heads that arrive are written into body, where their
  // order can be checked.
  SetSwitches(false, true, false, false);
  expecting->FollowTransferSwitches();
  body.clear();
  expecting->Perform(&body, nullptr);
  // rfind with position 0 is a starts-with check: the interim 100 head comes first, directly
  // followed by the 413 head.
  EXPECT_EQ(body.rfind("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 413 ", 0), 0u) << body;
  EXPECT_EQ(expecting->Facts().status_line, "HTTP/1.1 413 Payload Too Large");
  EXPECT_EQ(expecting->Facts().response_code, 413);
}

TEST_F(HttpRequestTest, HeadSwitchPutsTheResponseHeadInFrontOfTheBody) {
  m_server.ServeText("/page", "the body");
  m_server.Start();
  // Only head is on. Without FollowTransferSwitches the switch is ignored, as the next case shows.
  SetSwitches(false, true, false, false);
  std::string body;
  auto request = CreateRequest(RequestKind::Get, m_server.BaseUrl() + "/page");
  request->FollowTransferSwitches();
  request->Perform(&body, nullptr);

  EXPECT_EQ(body.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << body;
  EXPECT_NE(body.find("\r\nContent-Type: text/plain\r\n"), std::string::npos) << body;
  // The last 12 characters are the blank line that ends the head (4) plus "the body" (8).
  EXPECT_EQ(body.substr(body.size() - 12), "\r\n\r\nthe body");
  EXPECT_EQ(request->Facts().status_line, "HTTP/1.1 200 OK");
  // body started empty, so decoded_bytes matching its size means the head bytes were counted too.
  EXPECT_EQ(request->Facts().decoded_bytes, static_cast<std::int64_t>(body.size()))
      << "the head counts as part of the text kept";
}

TEST_F(HttpRequestTest, SwitchesApplyOnlyToTheWorkbenchTransferAndComeBackToRest) {
  m_server.ServeText("/page", "plain");
  m_server.Start();

  // A transfer that does not follow the switches neither applies nor resets them.
  SetSwitches(true, true, false, false);
  // The trace log is cleared so that any text found in it afterwards can only come from these
  // transfers.
  ClearTraceLog();
  EXPECT_EQ(Fetch(RequestKind::Get, m_server.BaseUrl() + "/page"), "plain");
  // Debug was on, yet the transfer that does not follow the switches wrote no trace.
  EXPECT_EQ(TraceLogText(), "");
  const auto untouched = myCurl::TransferSwitches.Load();
  EXPECT_TRUE(untouched.debug && untouched.head && !untouched.send_cookie &&
              !untouched.save_cookie);

  // The workbench's transfer puts them back to rest after Perform...
  std::string body;
  auto request = CreateRequest(RequestKind::Get, m_server.BaseUrl() + "/page");
  request->FollowTransferSwitches();
  request->Perform(&body, nullptr);
  EXPECT_TRUE(SwitchesAtRest());
  EXPECT_NE(body.find("HTTP/1.1 200"), std::string::npos);
  // Both switches took effect in that transfer: its head is in the body and the trace holds the
  // request line it sent.
  EXPECT_NE(TraceLogText().find("[HEADER_OUT]\r\nGET /page HTTP/1.1\r\n"), std::string::npos);

  // ...and again when it is destroyed.
  SetSwitches(true, true, false, false);
  request.reset();
  EXPECT_TRUE(SwitchesAtRest());
}

TEST_F(HttpRequestTest, PerformWithoutABodyDoesNothing) {
  m_server.ServeText("/page", "ok");
  m_server.Start();
  SetSwitches(true, true, false, false);
  auto request = CreateRequest(RequestKind::Get, m_server.BaseUrl() + "/page");
  request->FollowTransferSwitches();
  long status = -7;
  // A null body makes Perform return before any transfer. The status keeps its sentinel -7, the
  // server records nothing, and the stored switches stay set.
  request->Perform(nullptr, &status);
  EXPECT_EQ(status, -7);
  EXPECT_EQ(m_server.RequestCount(), 0u);
  EXPECT_TRUE(myCurl::TransferSwitches.Head) << "the switches are reset only after a transfer";
}

TEST(HttpRequestFailures, RefusedConnectionLeavesTheBodyAndStatusAlone) {
  long status = -7;
  // ClosedPort gives a port with nothing listening. The refused connection leaves body and status
  // untouched, while Facts records that Perform ran, with libcurl's code in parentheses starting
  // the error text.
  const std::string url = "http://127.0.0.1:" + std::to_string(pagetap::test::ClosedPort()) + "/";
  std::string body;
  auto request = CreateRequest(RequestKind::Get, url);
  request->Perform(&body, &status);
  EXPECT_EQ(body, "");
  EXPECT_EQ(status, -7);
  const TransferFacts& facts = request->Facts();
  EXPECT_TRUE(facts.performed);
  EXPECT_EQ(facts.response_code, 0);
  EXPECT_EQ(facts.status_line, "");
  EXPECT_EQ(facts.http_version, "");
  EXPECT_EQ(facts.error.rfind("(7) ", 0), 0u) << facts.error;
  EXPECT_GT(facts.error.size(), 4u) << "libcurl's account follows the code";
  EXPECT_EQ(facts.error.find('\n'), std::string::npos) << facts.error;
}

TEST(HttpRequestFailures, StallPastTheTransferLimitKeepsWhatArrived) {
  // One second for both limits ends the transfer long before the 30 s stall. These limits are
  // process-wide, so the case restores the defaults at its end.
  myCurl::SetTransferTimeouts({.connect_seconds = 1, .whole_seconds = 1});
  TestServer server;
  server.ServeStall("/stall", "first part", 30s);
  server.Start();
  long status = -7;
  const auto start = std::chrono::steady_clock::now();
  std::string body;
  auto request = CreateRequest(RequestKind::Get, server.BaseUrl() + "/stall");
  request->Perform(&body, &status);
  EXPECT_EQ(body, "first part");
  EXPECT_GE(std::chrono::steady_clock::now() - start, 990ms)
      << "the 1 s limit, give or take libcurl's timer";
  EXPECT_EQ(status, -7) << "a transfer that timed out did not complete";
  EXPECT_EQ(request->Facts().response_code, 200);
  // 10 is the length of "first part", the only text that arrived before the stall.
  EXPECT_EQ(request->Facts().decoded_bytes, 10);
  // Nothing more arrived for the write callback to check: libcurl's own time-out ended it.
  EXPECT_EQ(request->Facts().error.rfind("(28) ", 0), 0u) << request->Facts().error;
  // Storing an empty set of timeouts keeps the one-second limits out of later cases.
  myCurl::SetTransferTimeouts({});
}

TEST(HttpRequestFailures, BodyPastItsLimitIsCutAndTheFactsSayWhy) {
  TestServer server;
  server.ServeText("/long", std::string(3u << 20, 'x'));
  server.Start();
  // Both limits are far below the 3 MiB body. 1 << 20 is reported as 1 MiB and 1000 as 1000 bytes.
  // body starts with 4 bytes, so it may grow to limit + 4, and decoded_bytes is its size less
  // those 4.
  for (const auto& [limit, error] :
       {std::pair{std::size_t{1} << 20, "stopped: the body reached its limit of 1 MiB"},
        std::pair{std::size_t{1000}, "stopped: the body reached its limit of 1000 bytes"}}) {
    std::string body = "kept";
    auto request = CreateRequest(RequestKind::Get, server.BaseUrl() + "/long");
    request->LimitBody(limit);
    request->Perform(&body, nullptr);
    EXPECT_LE(body.size(), limit + 4);
    EXPECT_EQ(request->Facts().error, error);
    EXPECT_EQ(request->Facts().decoded_bytes, static_cast<std::int64_t>(body.size() - 4));
    EXPECT_EQ(request->Facts().response_code, 200);
  }
}

// The write callback itself ends a transfer, keeping what arrived: past the body's limit, past
// the deadline, and once shutdown is requested (last, as shutdown is for good).
TEST(HttpRequestFailures, WriteCallbackEndsTheTransferPastItsBounds) {
  // The easy handle exists only because BodySink holds one. AppendBody is called directly, the way
  // libcurl calls a write callback, with a size of 1 and a count of bytes.
  CURL* easy = curl_easy_init();
  ASSERT_NE(easy, nullptr);
  std::string body = "held";
  const auto later = std::chrono::steady_clock::now() + 1h;
  char bytes[] = "abcdef";
  // The sink appends to body, allows 10 bytes and has a deadline an hour away.
  BodySink sink{&body, easy, 10, later};
  EXPECT_EQ(AppendBody(bytes, 1, 6, &sink), 6u);
  // body already holds "held" (4 bytes) plus 6, which makes 10, and one more byte would make 11.
  // Returning 0, fewer bytes than offered, is how a write callback makes libcurl abort.
  EXPECT_EQ(AppendBody(bytes, 1, 1, &sink), 0u) << "eleven bytes would pass the limit";
  EXPECT_EQ(sink.stopped, BodyStop::Limit);
  sink.limit = 11;
  // With the limit raised to 11 the same byte fits, and a successful append sets stopped back to
  // None.
  EXPECT_EQ(AppendBody(bytes, 1, 1, &sink), 1u);
  EXPECT_EQ(body, "heldabcdefa");
  EXPECT_EQ(sink.stopped, BodyStop::None);

  sink.limit = 100;
  sink.deadline = std::chrono::steady_clock::now() - 1ms;
  // A deadline already past stops the append even though the limit leaves room.
  EXPECT_EQ(AppendBody(bytes, 1, 1, &sink), 0u);
  EXPECT_EQ(sink.stopped, BodyStop::Deadline);
  sink.deadline = later;
  // With the deadline moved back an hour ahead, only the shutdown request can stop this append.
  RequestShutdown();
  EXPECT_EQ(AppendBody(bytes, 1, 1, &sink), 0u);
  EXPECT_EQ(sink.stopped, BodyStop::Shutdown);
  // None of the refused appends changed body.
  EXPECT_EQ(body, "heldabcdefa");
  curl_easy_cleanup(easy);

  // After shutdown a transfer ends before it starts, and says so rather than libcurl's code.
  TestServer server;
  server.ServeText("/page", "ok");
  server.Start();
  auto request = CreateRequest(RequestKind::Get, server.BaseUrl() + "/page");
  request->Perform(&body, nullptr);
  EXPECT_EQ(request->Facts().error, "stopped: the program is closing");
}

TEST(HttpsRequest, SelfSignedCertificateIsAccepted) {
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
  // With OpenSSL support the test server serves TLS itself with a self-signed certificate.
  TestServer server(Scheme::Https);
  server.ServeText("/secure", "over tls");
  server.Start();
  const std::string base = server.BaseUrl();
#else
  // The Windows build has no TLS server of its own: ctest runs one on the Linux side, which
  // names its address in https/url beside this test program.
  std::string base;
  // An unreadable or empty file leaves base empty, and the assertion reports that.
  std::getline(std::ifstream(pagetap::test::BesideTestProgram("https/url")), base);
  ASSERT_FALSE(base.empty()) << "no address from the Linux side's HTTPS server";
#endif
  long status = 0;
  EXPECT_EQ(Fetch(RequestKind::Get, base + "/secure", &status), "over tls");
  EXPECT_EQ(status, 200);
}

TEST(HttpRequestProtocols, LimitedRequestsReadNoLocalFiles) {
  const TempCurrentDirectory directory;
  { std::ofstream("secret.txt") << "local data"; }
  const std::string url = "file://" + (directory.Path() / "secret.txt").string();

  EXPECT_EQ(Fetch(RequestKind::Get, url), "local data") << "the workbench keeps every scheme";
  std::string body;
  auto limited = CreateRequest(RequestKind::Get, url);
  limited->LimitToWebProtocols();
  limited->Perform(&body, nullptr);
  EXPECT_EQ(body, "");
}

TEST(HttpRequestCookies, TransfersAtRestKeepNoCookieFile) {
  const TempCurrentDirectory directory;
  TestServer server;
  server.ServeSetCookie("/login", "session=abc; Path=/");
  server.Start();
  // A Set-Cookie received through a transfer that does not follow the switches writes nothing into
  // the fresh directory.
  Fetch(RequestKind::Get, server.BaseUrl() + "/login");
  EXPECT_TRUE(std::filesystem::is_empty(directory.Path()));
}

// The program's own transfers never add query parameters, header lines or an upload file;
// a request that does must still send them the way libcurl expects.
class FullGetRequest : public myCurl::HttpGetRequest {
 public:
  // The parameters are given out of name order and hold a space, &, ~ and bytes above 127. The
  // target shows them in name order and percent-encoded, with ~ left as it is.
  FullGetRequest(const std::string& url) : HttpGetRequest(url) {
    m_params = {{"b key", "2&3"}, {"a", "\xE4\xB8\xAD~"}};
    m_headers = {{"X-Second", "2"}, {"X-First", "1"}};
  }
};

class UploadPostRequest : public myCurl::HttpPostRequest {
 public:
  // With an upload file set, the POST goes out as a multipart form that carries the file under the
  // field name file.
  UploadPostRequest(const std::string& url, const std::string& file) : HttpPostRequest(url) {
    m_upload_file = file;
  }
};

TEST_F(HttpRequestTest, QueryParametersHeadersAndUploadsAreSent) {
  m_server.ServeText("/q", "ok");
  m_server.Start();

  std::string body;
  // Each temporary request is performed and destroyed within its own statement; body keeps growing
  // but is not checked here.
  FullGetRequest(m_server.BaseUrl() + "/q").Perform(&body, nullptr);
  FullGetRequest(m_server.BaseUrl() + "/q?x=1").Perform(&body, nullptr);
  auto seen = m_server.Requests().at(0);
  EXPECT_EQ(seen.target, "/q?a=%E4%B8%AD~&b%20key=2%263");
  EXPECT_EQ(Header(seen, "X-First"), "1");
  EXPECT_EQ(Header(seen, "X-Second"), "2");
  EXPECT_EQ(m_server.Requests().at(1).target, "/q?x=1?a=%E4%B8%AD~&b%20key=2%263")
      << "a second '?' is appended as it is";

  // The current directory changes here so that the relative name upload.txt resolves inside it.
  const TempCurrentDirectory directory;
  { std::ofstream("upload.txt") << "file contents"; }
  UploadPostRequest("http://127.0.0.1:" + std::to_string(m_server.Port()) + "/q", "upload.txt")
      .Perform(&body, nullptr);
  seen = m_server.Requests().at(2);
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(Header(seen, "Content-Type").rfind("multipart/form-data", 0), 0u);
  EXPECT_NE(seen.body.find("name=\"file\""), std::string::npos);
  EXPECT_NE(seen.body.find("file contents"), std::string::npos);
}

}  // namespace
