/*
 * Runs one HTTP transfer per HttpRequest over a libcurl easy handle and records what came of it.
 * Perform applies the shared options and then the subclass's method options. It points libcurl's
 * write, header and error callbacks at state it owns for that call, runs the transfer through
 * RunTransfer, reads the handle into TransferFacts and turns the result into an error text. Each
 * request copies the process-wide time-outs when it is built. After each Perform, ResetSwitches
 * clears the referer, upload file and post data, so they must be set again before another Perform.
 */
#include "http/HttpRequest.h"

#include "http/AppendBody.h"
#include "http/EscapeText.h"
#include "http/RunTransfer.h"
#include "http/Trace.h"
#include "http/TransferSwitches.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string_view>

namespace myCurl {

namespace {

// Read only in the constructor, so SetTransferTimeouts affects only requests made after it; atomic
// so a store on one thread and a read on a worker do not race.
std::atomic<std::int32_t> connect_timeout{TransferTimeouts{}.connect_seconds};
std::atomic<std::int32_t> whole_timeout{TransferTimeouts{}.whole_seconds};

// Trims only trailing CR, LF and spaces: "HTTP/1.1 200 OK\r\n" becomes "HTTP/1.1 200 OK", and a
// bare "\r\n" becomes empty, which KeepStatusLine takes as the end of a head.
std::string_view WithoutLineEnd(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
    text.remove_suffix(1);
  }
  return text;
}

// A text of the transfer's, cut to the bytes the facts keep; empty for none.
std::string Kept(const char* text) {
  if (!text) return {};
  return std::string(std::string_view(text).substr(0, kTransferFactChars));
}

// Takes the largest unit that divides the count exactly: 4194304 gives "4 MiB", 2048 gives "2
// KiB", 1536 gives "1536 bytes".
std::string SizeText(std::size_t bytes) {
  if (bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

// Why a transfer did not complete: the program's reason when it ended the transfer itself,
// which libcurl would only call a failed write; otherwise libcurl's own account.
std::string ErrorText(CURLcode result, BodyStop stopped, std::size_t body_limit,
                      const char* libcurl_text) {
  if (result == CURLE_OK) return {};
  // RunTransfer gives this code only when it ended the transfer for shutdown, so it is checked
  // before the sink's own reason.
  if (result == CURLE_ABORTED_BY_CALLBACK) return "stopped: the program is closing";
  switch (stopped) {
    case BodyStop::Limit:
      return "stopped: the body reached its limit of " + SizeText(body_limit);
    case BodyStop::Deadline:
      return "stopped: the transfer's time ran out";
    case BodyStop::Shutdown:
      return "stopped: the program is closing";
    case BodyStop::NoMemory:
      return "stopped: there was no memory for more of the body";
    case BodyStop::None:
      break;
  }
  // Perform clears the error buffer, so it stays empty when libcurl wrote no account; the generic
  // text for the code stands in then.
  const std::string_view account =
      WithoutLineEnd(*libcurl_text ? libcurl_text : curl_easy_strerror(result));
  std::string text = "(" + std::to_string(static_cast<int>(result)) + ") ";
  // Prefix and account together stay within kTransferFactChars; the min keeps the subtraction from
  // wrapping when the prefix alone is longer.
  text += account.substr(0, kTransferFactChars - std::min(kTransferFactChars, text.size()));
  return text;
}

std::string VersionText(long version) {
  switch (version) {
    case CURL_HTTP_VERSION_1_0:
      return "1.0";
    case CURL_HTTP_VERSION_1_1:
      return "1.1";
    case CURL_HTTP_VERSION_2_0:
      return "2";
    case CURL_HTTP_VERSION_3:
      return "3";
    default:
      return {};
  }
}

// What libcurl knows of the transfer it just ran; each value stays at its default when libcurl
// has none.
TransferFacts ReadFacts(CURL* easy) {
  TransferFacts facts;
  // Set even for a failed transfer; each getinfo that fails leaves its local at zero, which is
  // then copied into the facts.
  facts.performed = true;
  long version = 0;
  curl_easy_getinfo(easy, CURLINFO_HTTP_VERSION, &version);
  facts.http_version = VersionText(version);
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &facts.response_code);
  long header_bytes = 0;
  curl_easy_getinfo(easy, CURLINFO_HEADER_SIZE, &header_bytes);
  facts.header_bytes = header_bytes;
  curl_off_t body_bytes = 0;
  curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &body_bytes);
  facts.body_bytes = body_bytes;
  curl_off_t microseconds = 0;
  curl_easy_getinfo(easy, CURLINFO_TOTAL_TIME_T, &microseconds);
  facts.total_microseconds = microseconds;
  char* text = nullptr;
  // The returned string belongs to the handle, so Kept copies it before the handle is cleaned up.
  if (curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &text) == CURLE_OK) {
    facts.effective_url = Kept(text);
  }
  text = nullptr;
  if (curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &text) == CURLE_OK) {
    facts.content_type = Kept(text);
  }
  return facts;
}

}  // namespace

bool WithoutCertificateChecks(const std::string& url) {
  return url.find("https") != std::string::npos;
}

void GlobalInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }

void SetTransferTimeouts(TransferTimeouts timeouts) {
  connect_timeout = timeouts.connect_seconds;
  whole_timeout = timeouts.whole_seconds;
}

// Copies the current time-outs; a later SetTransferTimeouts does not change this request.
HttpRequest::HttpRequest(const std::string& url)
    : m_curl(curl_easy_init()),
      m_url(url),
      m_connect_timeout(connect_timeout),
      m_timeout(whole_timeout) {}

HttpRequest::~HttpRequest() {
  // The handle goes first because it still points at m_header_list through CURLOPT_HTTPHEADER.
  // ResetSwitches puts the TransferSwitches back to rest even when Perform never ran.
  ReleaseHandle();
  ResetSwitches();
  curl_slist_free_all(m_header_list);
}

void HttpRequest::ReleaseHandle() {
  if (!m_curl) return;
  // libcurl writes the cookie jar at clean-up even when it holds no cookie, which would wipe
  // the cookies saved earlier; a transfer with nothing to save leaves the file alone.
  if (m_saves_cookies && !HoldsCookies()) curl_easy_setopt(m_curl, CURLOPT_COOKIEJAR, nullptr);
  curl_easy_cleanup(m_curl);
  m_curl = nullptr;
}

bool HttpRequest::HoldsCookies() const {
  curl_slist* cookies = nullptr;
  // libcurl hands back its own copy of the cookie list, which is freed here; a failed query counts
  // as no cookies, so the jar is then not written.
  if (curl_easy_getinfo(m_curl, CURLINFO_COOKIELIST, &cookies) != CURLE_OK) return false;
  const bool holds = cookies != nullptr;
  curl_slist_free_all(cookies);
  return holds;
}

void HttpRequest::SetCookieFile(const std::string& path) {
  if (&path != &m_cookie_file) m_cookie_file = path;
}

void HttpRequest::SetReferer(const std::string& referer) {
  if (&referer != &m_referer) m_referer = referer;
}

void HttpRequest::SetPostData(const std::string& data) {
  if (&data != &m_post_data) m_post_data = data;
}

void HttpRequest::FollowTransferSwitches() { m_follows_switches = true; }

void HttpRequest::LimitToWebProtocols() {
  curl_easy_setopt(m_curl, CURLOPT_PROTOCOLS_STR, "http,https");
}

void HttpRequest::LimitBody(std::size_t bytes) { m_body_limit = bytes; }

void HttpRequest::Perform(std::string* body, long* responseCode) {
  if (!body) return;
  // Counted from before the options are applied, over the same seconds as CURLOPT_TIMEOUT;
  // AppendBody checks it at each write.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_timeout);
  ApplyCommonOptions();
  ApplyMethodOptions();
  const std::size_t size_before = body->size();
  // The limit bounds the bytes this call appends, not the whole string: a body already holding 100
  // bytes with a 1 MiB limit may reach 100 + 1048576 bytes.
  BodySink sink{body, m_curl, size_before + m_body_limit, deadline};
  // The sink lives in this frame, so libcurl may use it only during RunTransfer below.
  curl_easy_setopt(m_curl, CURLOPT_WRITEDATA, &sink);
  m_status_line.text.clear();
  // Reserving here lets KeepStatusLine assign without allocating inside its noexcept callback.
  m_status_line.text.reserve(kTransferFactChars);
  m_status_line.awaited = true;
  curl_easy_setopt(m_curl, CURLOPT_HEADERFUNCTION, KeepStatusLine);
  curl_easy_setopt(m_curl, CURLOPT_HEADERDATA, &m_status_line);
  // Clearing the buffer lets ErrorText tell a failure libcurl explained from one it did not.
  m_error_text[0] = '\0';
  curl_easy_setopt(m_curl, CURLOPT_ERRORBUFFER, m_error_text);

  const CURLcode result = RunTransfer(m_curl);
  // The code is written only for a completed transfer; the facts below are read either way.
  if (result == CURLE_OK && responseCode) {
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, responseCode);
  }
  m_facts = ReadFacts(m_curl);
  m_facts.status_line = m_status_line.text;
  // Only the bytes this call appended, after libcurl's decoding, beside body_bytes which ReadFacts
  // takes from libcurl.
  m_facts.decoded_bytes = static_cast<std::int64_t>(body->size() - size_before);
  m_facts.error = ErrorText(result, sink.stopped, m_body_limit, m_error_text);
  // A second Perform without setting the texts again sends no referer and no post data.
  ResetSwitches();
}

const TransferFacts& HttpRequest::Facts() const { return m_facts; }

std::size_t HttpRequest::KeepStatusLine(char* data, std::size_t size, std::size_t count,
                                        void* userdata) noexcept {
  auto& status = *static_cast<StatusLine*>(userdata);
  const std::size_t length = size * count;
  const std::string_view line = WithoutLineEnd(std::string_view(data, length));
  if (status.awaited && line.starts_with("HTTP/")) {
    // Within the room Perform reserved: assign neither allocates nor throws.
    status.text.assign(line.substr(0, std::min(kTransferFactChars, status.text.capacity())));
  }
  // A blank line ends a head, so a following "HTTP/" line replaces the text: after a "100
  // Continue" head the final response's status line is kept.
  status.awaited = line.empty();
  return length;
}

void HttpRequest::ApplyCommonOptions() {
  // A request that does not follow the switches takes the resting values, so the form's switches
  // reach no other transfer.
  const SwitchValues switches = m_follows_switches ? TransferSwitches.Load() : kRestingSwitches;

  if (WithoutCertificateChecks(m_url)) {
    curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYHOST, 0L);
    curl_easy_setopt(m_curl, CURLOPT_SSL_VERIFYPEER, 0L);
  }
  // Rebuilt from m_headers on each call, freeing the old list; when m_headers is empty a list set
  // earlier stays attached.
  if (!m_headers.empty()) {
    curl_slist_free_all(m_header_list);
    m_header_list = nullptr;
    for (const auto& [name, value] : m_headers) {
      m_header_list = curl_slist_append(m_header_list, (name + ": " + value).c_str());
    }
    curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, m_header_list);
  }
  // Puts the response head into the body ahead of its content.
  if (switches.head) curl_easy_setopt(m_curl, CURLOPT_HEADER, 1L);
  curl_easy_setopt(m_curl, CURLOPT_ACCEPT_ENCODING, kAcceptedEncodings);
  curl_easy_setopt(m_curl, CURLOPT_USERAGENT, kUserAgent);
  if (switches.send_cookie) curl_easy_setopt(m_curl, CURLOPT_COOKIEFILE, m_cookie_file.c_str());
  if (switches.save_cookie) {
    curl_easy_setopt(m_curl, CURLOPT_COOKIEJAR, m_cookie_file.c_str());
    // Remembered so ReleaseHandle can unset the jar when no cookie was gathered.
    m_saves_cookies = true;
  }
  if (!m_referer.empty()) curl_easy_setopt(m_curl, CURLOPT_REFERER, m_referer.c_str());
  // A null function restores libcurl's default reader.
  curl_easy_setopt(m_curl, CURLOPT_READFUNCTION, nullptr);
  // Keeps libcurl from using signals for its time-outs, which would reach other threads of the
  // program.
  curl_easy_setopt(m_curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(m_curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_connect_timeout));
  curl_easy_setopt(m_curl, CURLOPT_TIMEOUT, static_cast<long>(m_timeout));
  curl_easy_setopt(m_curl, CURLOPT_WRITEFUNCTION, AppendBody);
  if (switches.debug) {
    curl_easy_setopt(m_curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(m_curl, CURLOPT_DEBUGFUNCTION, AppendTrace);
  }
}

void HttpRequest::ApplyQueryParams() {
  if (m_params.empty()) return;
  m_url += '?';
  for (const auto& [key, value] : m_params) {
    m_url += EscapeText(key) + '=' + EscapeText(value) + '&';
  }
  m_url.pop_back();
}

void HttpRequest::ResetSwitches() {
  // Only a request that followed the shared switches puts them back, so other requests leave the
  // form's settings alone.
  if (m_follows_switches) TransferSwitches.Store(kRestingSwitches);
  m_referer.clear();
  m_upload_file.clear();
  m_post_data.clear();
}

}  // namespace myCurl
