#include "http/CurlCommand.h"

#include "http/HttpRequest.h"

#include <algorithm>
#include <string_view>

namespace {

// Bytes that mean nothing to a POSIX shell anywhere in a word.
bool PlainByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("_-+=.,/:@%").find(c) != std::string_view::npos;
}

// `text` as one shell word: as it is when every byte is plain, otherwise in single quotes, where
// a quote of its own becomes '\''.
void AppendWord(std::string& command, std::string_view text) {
  command += ' ';
  if (!text.empty() && std::all_of(text.begin(), text.end(), PlainByte)) {
    command += text;
    return;
  }
  command += '\'';
  for (const char c : text) {
    if (c == '\'') {
      command += "'\\''";
    } else {
      command += c;
    }
  }
  command += '\'';
}

// The text libcurl is handed, a C string.
std::string_view UpToNul(const std::string& text) { return text.c_str(); }

}  // namespace

// In the order a person reads them: what is shown, how the connection is made, what the request
// carries, and the address last. The program follows no redirects, so there is no -L.
std::string CurlCommand(RequestKind kind, const FormSnapshotTexts& form,
                        const myCurl::SwitchValues& switches) {
  const std::string_view url = UpToNul(form.url);
  std::string command = "curl";
  if (switches.debug) command += " -v";
  if (switches.head) command += " -i";
  if (myCurl::WithoutCertificateChecks(form.url)) command += " -k";
  // libcurl asks for kAcceptedEncodings and decodes them, as --compressed does.
  command += " --compressed";
  command += " -A";
  AppendWord(command, myCurl::kUserAgent);
  if (!form.referer.empty()) {
    command += " -e";
    AppendWord(command, UpToNul(form.referer));
  }
  if (switches.send_cookie) {
    command += " -b";
    AppendWord(command, kCookieFile);
  }
  if (switches.save_cookie) {
    command += " -c";
    AppendWord(command, kCookieFile);
  }
  if (kind == RequestKind::Post) {
    // Also when empty: the transfer is then a POST without a body.
    command += " --data-raw";
    AppendWord(command, UpToNul(form.post_data));
  }
  // An address that starts with a dash would read as an option.
  if (url.starts_with('-')) command += " --url";
  AppendWord(command, url);
  return command;
}
