#pragma once

#include <optional>
#include <string>

#include "server/FileDescriptor.h"

namespace server {

// A TCP socket bound to an address and listening, closed when this goes
// unless it has been handed over.
class ListeningSocket {
 public:
  // Connections the kernel queues before they are accepted; it caps this at net.core.somaxconn.
  static constexpr int kBacklog = 4096;

  // Binds host (an IPv4 or IPv6 address, or a name) and port (0: any free
  // one) and listens; nothing, with why in *error, when it cannot.
  static std::optional<ListeningSocket> open(const std::string& host, int port, std::string* error);

  // The port bound.
  int port() const { return port_; }
  // The socket, still owned by this.
  int get() const { return socket_.get(); }
  // Hands the socket over to the caller, who must close it.
  int release() { return socket_.release(); }

 private:
  ListeningSocket(FileDescriptor socket, int port) : socket_(std::move(socket)), port_(port) {}

  FileDescriptor socket_;
  int port_ = -1;
};

}  // namespace server
