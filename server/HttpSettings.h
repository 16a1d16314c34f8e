#pragma once

#include <string>

namespace server {

// How the HTTP side listens, and the bounds on what a client can hold.
struct HttpSettings {
  std::string host = "127.0.0.1";
  int port = 8080;  // 0: any free port
  // Threads that read requests and write replies, each serving many connections.
  int threads = 16;
  // A request's line and headers arrive whole within this time of its first byte.
  int requestSeconds = 10;
  // The memory a connection has for a request's line and headers; what does not fit is answered 431 (or 414).
  int maxHeaderBytes = 16 * 1024;
  // A connection that sends and receives nothing this long is closed, kept alive or not.
  int idleSeconds = 30;
  // Connections open at once, in all and from one client address; beyond them new ones are closed at once.
  int maxConnections = 10000;
  int maxConnectionsPerAddress = 256;
  // After a stop, requests being answered have this long to finish before every connection is closed.
  int graceSeconds = 5;
};

}  // namespace server
