#pragma once

// One HTTP transfer over a libcurl easy handle: made by CreateRequest, configured, performed
// once on the calling worker thread, then dropped. Every transfer of the program goes here.

#include "http/TransferFacts.h"
#include "platform/Limits.h"

#include <curl/curl.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace myCurl {

// libcurl's process-wide set-up (on Windows, Winsock's). A program calls it once at start,
// before it starts any thread: the first transfer would otherwise do it on a worker, where
// libcurl does not promise it is safe.
void GlobalInit();

// The time-outs every request made from now on takes, in whole seconds.
struct TransferTimeouts {
  std::int32_t connect_seconds = static_cast<std::int32_t>(kConnectTimeLimit.count());
  std::int32_t whole_seconds = static_cast<std::int32_t>(kTransferTimeLimit.count());
};
void SetTransferTimeouts(TransferTimeouts timeouts);

// What every request sends as its User-Agent and Accept-Encoding.
inline constexpr const char* kUserAgent =
    "Mozilla/5.0 (Windows NT 5.1; rv:26.0) Gecko/20100101 Firefox/26.0";
inline constexpr const char* kAcceptedEncodings = "gzip, deflate";

// Whether a request on `url` goes without certificate checks: it does when "https" appears
// anywhere in the address, as the workbench always has.
bool WithoutCertificateChecks(const std::string& url);

class HttpRequest {
 public:
  explicit HttpRequest(const std::string& url);
  virtual ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  void SetCookieFile(const std::string& path);
  void SetReferer(const std::string& referer);
  void SetPostData(const std::string& data);

  // The workbench's own transfer: applies the TransferSwitches the form set and puts them
  // back to rest afterwards. Every other request runs with the resting values.
  void FollowTransferSwitches();
  // Refuses every scheme but http and https, for addresses that come from a server.
  void LimitToWebProtocols();
  // The most bytes the body may hold once Perform is done; the workbench's limit until set.
  void LimitBody(std::size_t bytes);

  // Appends the response body to *body. *responseCode gets the status of a transfer that
  // completed. Ends early, keeping what arrived, when the body would pass its limit, at the
  // transfer's time-out or when shutdown is requested.
  void Perform(std::string* body, long* responseCode);
  // What the last Perform's transfer was; `performed` is false before the first. A Perform
  // without a body runs no transfer and leaves them as they were.
  const TransferFacts& Facts() const;

 protected:
  virtual void ApplyMethodOptions() = 0;

  void ApplyCommonOptions();
  void ApplyQueryParams();  // appends m_params to m_url
  void ResetSwitches();
  void ReleaseHandle();  // cleans the easy handle up, writing the cookie jar if one is set

  CURL* m_curl = nullptr;
  std::string m_url;
  // Extra query parameters and header lines, in key order. The program's own transfers leave
  // them, and m_upload_file, empty.
  std::map<std::string, std::string> m_params;
  std::map<std::string, std::string> m_headers;
  std::string m_upload_file;
  std::string m_referer;
  std::string m_cookie_file;
  std::string m_post_data;
  std::int32_t m_connect_timeout;  // seconds
  std::int32_t m_timeout;          // seconds, whole transfer

 private:
  bool HoldsCookies() const;
  // libcurl's header callback, over the StatusLine `userdata` points to.
  static std::size_t KeepStatusLine(char* data, std::size_t size, std::size_t count,
                                    void* userdata) noexcept;

  // The status line of the response whose head is arriving: the first line of a head that
  // starts with "HTTP/", cut to kTransferFactChars bytes. `awaited` while the next header line
  // starts a head (at first, and after the blank line that ends one).
  struct StatusLine {
    std::string text;
    bool awaited = true;
  };

  curl_slist* m_header_list = nullptr;
  std::size_t m_body_limit = kWorkbenchBodyLimit;
  StatusLine m_status_line;
  char m_error_text[CURL_ERROR_SIZE] = {};  // libcurl's account of a failure
  TransferFacts m_facts;
  bool m_follows_switches = false;
  bool m_saves_cookies = false;
};

}  // namespace myCurl
