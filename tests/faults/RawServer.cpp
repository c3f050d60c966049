#include "tests/faults/RawServer.h"

// What RawServer does the same way on every platform; RawServerPosix.cpp and
// RawServerWindows.cpp hold its sockets.

namespace pagetap::test {

std::string RawServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

std::vector<std::string> RawServer::Heads() const {
  const std::lock_guard lock(m_mutex);
  return m_heads;
}

bool RawServer::WaitForHeads(std::size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(m_mutex);
  return m_head_read.wait_for(lock, limit, [&] { return m_heads.size() >= count; });
}

std::string RawReply(const std::string& body, std::size_t length,
                     const std::string& extra_headers) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(length) + "\r\n" + extra_headers +
         "\r\n" + body;
}

}  // namespace pagetap::test
