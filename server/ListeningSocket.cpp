/*
 * Turns a host and port into a listening TCP socket. The host is resolved to a list of addresses,
 * which are tried in order until one can be bound and listened on; a bind or listen that fails
 * leaves its reason in *error and the next address gets its turn. The port is then read back from
 * the kernel, so that asking for port 0 still yields the real number.
 */
#include "server/ListeningSocket.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace server {

namespace {

int portOf(int socket) {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0) return -1;
  if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
  return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

}  // namespace

std::optional<ListeningSocket> ListeningSocket::open(const std::string& host, int port, std::string* error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (const int failed = getaddrinfo(host.c_str(), service.c_str(), &hints, &found); failed != 0) {
    *error = gai_strerror(failed);
    return std::nullopt;
  }
  const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);
  *error = "no address";
  for (const addrinfo* address = found; address; address = address->ai_next) {
    FileDescriptor socket(::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                                   address->ai_protocol));
    // An address family the kernel does not support is passed over, leaving the earlier text in
    // *error.
    if (!socket) continue;
    // SO_REUSEADDR allows a quick restart; SO_REUSEPORT is left off, so that
    // a second server started by mistake fails instead of sharing the port
    // (and splitting the players between two databases).
    const int yes = 1;
    setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (address->ai_family == AF_INET6) setsockopt(socket.get(), IPPROTO_IPV6, IPV6_V6ONLY, &yes, sizeof yes);
    if (::bind(socket.get(), address->ai_addr, address->ai_addrlen) != 0 || ::listen(socket.get(), kBacklog) != 0) {
      *error = std::strerror(errno);
      continue;
    }
    const int bound = portOf(socket.get());
    // The first address that works ends the search, so a name with several addresses is served on
    // one of them. *error may still hold text here; only the empty optional means failure.
    return ListeningSocket(std::move(socket), bound);
  }
  return std::nullopt;
}

}  // namespace server
