#include "tests/faults/RawServer.h"

#include <gtest/gtest.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <utility>

// RawServerPosix.cpp in Winsock's terms: WSAPoll for poll, and for the wake pipe a UDP socket
// that sends itself one datagram, which stays unread and so keeps the socket readable.

namespace pagetap::test {
namespace {

constexpr RawSocket kNoSocket = INVALID_SOCKET;

// Waits until `socket` is ready for `events` or the wake socket is readable. True when the
// socket is ready and the server is not stopping.
bool WaitUntilReady(RawSocket socket, short events, RawSocket wake) {
  WSAPOLLFD watched[2] = {{socket, events, 0}, {wake, POLLRDNORM, 0}};
  if (WSAPoll(watched, 2, -1) < 0) return false;
  return watched[1].revents == 0 && watched[0].revents != 0;
}

sockaddr_in Loopback() {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A UDP socket on 127.0.0.1 connected to itself.
RawSocket MakeWakeSocket() {
  const RawSocket wake = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address = Loopback();
  int length = sizeof(address);
  if (wake == kNoSocket || bind(wake, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      getsockname(wake, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      connect(wake, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    if (wake != kNoSocket) closesocket(wake);
    return kNoSocket;
  }
  return wake;
}

}  // namespace

RawServer::RawServer(std::string reply, RawEnding ending)
    : m_reply(std::move(reply)), m_ending(ending) {
  m_listener = socket(AF_INET, SOCK_STREAM, 0);
  m_wake[0] = MakeWakeSocket();
  m_wake[1] = m_wake[0];
  sockaddr_in address = Loopback();
  int length = sizeof(address);
  if (m_listener == kNoSocket || m_wake[0] == kNoSocket ||
      bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      listen(m_listener, 16) != 0 ||
      getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ADD_FAILURE() << "the raw test server could not listen on 127.0.0.1";
    return;
  }
  m_port = ntohs(address.sin_port);
  m_acceptor = std::thread([this] { Accept(); });
}

RawServer::~RawServer() {
  if (m_wake[1] != kNoSocket) {
    const char stop = 's';
    if (send(m_wake[1], &stop, 1, 0) != 1) ADD_FAILURE() << "could not wake the raw test server";
  }
  if (m_acceptor.joinable()) m_acceptor.join();
  // The acceptor has ended, so nothing adds to m_connections any more.
  for (std::thread& connection : m_connections) connection.join();
  for (const RawSocket socket : {m_listener, m_wake[0]}) {
    if (socket != kNoSocket) closesocket(socket);
  }
}

bool RawServer::Stopping() const {
  WSAPOLLFD wake{m_wake[0], POLLRDNORM, 0};
  return WSAPoll(&wake, 1, 0) != 0;
}

void RawServer::Accept() {
  while (WaitUntilReady(m_listener, POLLRDNORM, m_wake[0])) {
    const RawSocket connection = accept(m_listener, nullptr, nullptr);
    if (connection == kNoSocket) continue;
    const std::lock_guard lock(m_mutex);
    m_connections.emplace_back([this, connection] { Serve(connection); });
  }
}

bool RawServer::ReadHead(RawSocket connection, std::string& head) const {
  char buffer[65536];
  while (WaitUntilReady(connection, POLLRDNORM, m_wake[0])) {
    const int got = recv(connection, buffer, sizeof(buffer), 0);
    if (got <= 0) return false;
    const std::size_t searched = head.size() < 3 ? 0 : head.size() - 3;
    head.append(buffer, static_cast<std::size_t>(got));
    const std::size_t end = head.find("\r\n\r\n", searched);
    if (end != std::string::npos) {
      head.resize(end + 4);
      return true;
    }
  }
  return false;
}

void RawServer::Serve(RawSocket connection) {
  std::string head;
  bool whole = ReadHead(connection, head);
  if (whole) {
    {
      const std::lock_guard lock(m_mutex);
      m_heads.push_back(head);
    }
    m_head_read.notify_all();
  }
  std::size_t sent = 0;
  while (whole && sent < m_reply.size() && WaitUntilReady(connection, POLLWRNORM, m_wake[0])) {
    const int wrote =
        send(connection, m_reply.data() + sent, static_cast<int>(m_reply.size() - sent), 0);
    if (wrote < 0) whole = false;
    sent += wrote > 0 ? static_cast<std::size_t>(wrote) : 0;
  }
  if (whole && m_ending == RawEnding::Reset) {
    // Winsock tells no count of unacknowledged bytes. The replies that end in a reset are a few
    // kilobytes, which on the loopback are in the client's socket once send returns, so the
    // reset cannot overtake them.
    const linger abort_on_close{1, 0};
    setsockopt(connection, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort_on_close),
               sizeof(abort_on_close));
  } else if (whole && m_ending == RawEnding::Hold) {
    // The client gives up (its end reads as closed), or the server stops.
    WaitUntilReady(connection, POLLRDNORM, m_wake[0]);
  }
  closesocket(connection);
}

}  // namespace pagetap::test
