#pragma once

// What one transfer was, beyond its body: kept for the workbench's transfers so that a person
// can see why a response is empty or odd. Every text is cut to kTransferFactChars bytes.

#include <cstdint>
#include <string>

struct TransferFacts {
  bool performed = false;          // a transfer ran; false before the first one
  std::string status_line;         // the last response's status line, "HTTP/1.1 404 Not Found"
  std::string http_version;        // "1.0", "1.1", "2", "3"; empty when no response came
  long response_code = 0;          // 0 when no response came
  std::int64_t header_bytes = 0;   // of every response's headers, as received
  std::int64_t body_bytes = 0;     // of the body as received, before content decoding
  std::int64_t decoded_bytes = 0;  // of the body this transfer added, after content decoding
  std::int64_t total_microseconds = 0;
  std::string effective_url;  // the last address asked, after redirects
  std::string content_type;   // the last response's Content-Type, empty when none
  // Why the transfer did not complete; empty when it did, whatever its status. libcurl's own
  // account, "(7) Failed to connect to ...", or, when the program ended it, "stopped: " and why:
  // the body's limit, the transfer's time, or the program closing.
  std::string error;
};
