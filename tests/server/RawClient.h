#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

// One TCP connection to a server on loopback, from a loopback address of the
// test's choosing, driven byte by byte as a careless or hostile client would.
class RawClient {
 public:
  // Connects to 127.0.0.1:port from source (another 127.x.y.z lets a test be
  // many client addresses); receiveBuffer, when not 0, makes a slow reader's
  // socket take little of a reply.
  explicit RawClient(int port, const char* source = "127.0.0.1", int receiveBuffer = 0)
      : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    if (receiveBuffer > 0) setsockopt(socket_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source, &from.sin_addr);
    ::bind(socket_, reinterpret_cast<sockaddr*>(&from), sizeof from);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
  }
  ~RawClient() { ::close(socket_); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return connected_; }

  // Sends bytes; false once the server has closed the connection.
  bool send(const std::string& bytes) {
    return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }

  // Waits up to timeout for bytes; what came, "" when nothing did, and sets closed() when the server closed.
  std::string receive(std::chrono::milliseconds timeout) {
    pollfd ready{socket_, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(timeout.count())) <= 0) return "";
    char chunk[65536];
    const ssize_t got = ::recv(socket_, chunk, sizeof chunk, MSG_DONTWAIT);
    if (got <= 0) {
      closed_ = true;
      return "";
    }
    return std::string(chunk, static_cast<std::size_t>(got));
  }

  // Reads until the server closes the connection or timeout passes; everything that came.
  std::string receiveUntilClosed(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string all;
    while (!closed_ && std::chrono::steady_clock::now() < deadline) {
      all += receive(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
    }
    return all;
  }

  // Whether the server has closed the connection (seen by the last receive).
  bool closed() const { return closed_; }

  // Sends a whole GET request and reads its reply's head and body (by Content-Length); "" on failure.
  std::string get(const std::string& path, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    if (!send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")) return "";
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string reply;
    while (std::chrono::steady_clock::now() < deadline && !closed_) {
      const auto headEnd = reply.find("\r\n\r\n");
      if (headEnd != std::string::npos) {
        const auto length = reply.find("Content-Length: ");
        const std::size_t body = length < headEnd ? std::stoul(reply.substr(length + 16)) : 0;
        if (reply.size() >= headEnd + 4 + body) return reply;
      }
      reply += receive(std::chrono::milliseconds(50));
    }
    return "";
  }

 private:
  int socket_;
  bool connected_ = false;
  bool closed_ = false;
};
