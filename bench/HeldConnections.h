#pragma once

// Connections a benchmark holds on a server while it is measured: idle
// kept-alive ones, and trickling ones that send a header line now and then
// and connect again when the server drops them.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace bench {

// Connects to 127.0.0.1:port from the loopback address source; -1 on failure.
inline int connectFrom(int port, const std::string& source) {
  // Not inherited by wrk, whose event loop takes only descriptors below its own count.
  const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, source.c_str(), &from.sin_addr);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(socket, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      ::connect(socket, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::close(socket);
    return -1;
  }
  return socket;
}

// Lets this process hold many sockets.
inline void raiseOpenFiles() {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

class HeldConnections {
 public:
  // idle kept-alive connections (each after one answered request) from 127.0.3.x, at most perAddress from one,
  // and trickling ones from 127.0.4.x.
  HeldConnections(int port, int idle, int trickling, int perAddress) : port_(port) {
    raiseOpenFiles();
    const std::string request = "GET /api/v1/ads.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    for (int i = 0; i < idle; ++i) {
      const int socket = connectFrom(port, "127.0.3." + std::to_string(1 + i / perAddress));
      if (socket < 0) continue;
      ::send(socket, request.data(), request.size(), MSG_NOSIGNAL);
      const timeval wait{5, 0};
      setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
      idle_.push_back(socket);
    }
    char reply[4096];
    for (const int socket : idle_) held_ += ::recv(socket, reply, sizeof reply, 0) > 0;
    for (int i = 0; i < trickling; ++i) trickling_.push_back(-1);
    trickler_ = std::thread([this, perAddress] { trickle(perAddress); });
  }
  ~HeldConnections() {
    stop_ = true;
    trickler_.join();
    for (const int socket : idle_) ::close(socket);
    for (const int socket : trickling_) ::close(socket);
  }
  HeldConnections(const HeldConnections&) = delete;
  HeldConnections& operator=(const HeldConnections&) = delete;

  // Idle connections whose one request was answered.
  int held() const { return held_; }
  // Trickling connections the server dropped (and that connected again).
  int dropped() const { return dropped_; }

 private:
  void trickle(int perAddress) {
    const std::string start = "GET /api/v1/ads.json HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const std::string line = "X-Slow: 1\r\n";
    while (!stop_) {
      for (std::size_t i = 0; i < trickling_.size(); ++i) {
        int& socket = trickling_[i];
        char ignored[256];
        const bool gone = socket >= 0 && (::send(socket, line.data(), line.size(), MSG_NOSIGNAL) < 0 ||
                                          ::recv(socket, ignored, sizeof ignored, MSG_DONTWAIT) >= 0);
        if (gone) {
          ::close(socket);
          socket = -1;
          ++dropped_;
        }
        if (socket < 0) {
          socket = connectFrom(port_, "127.0.4." + std::to_string(1 + static_cast<int>(i) / perAddress));
          if (socket >= 0) ::send(socket, start.data(), start.size(), MSG_NOSIGNAL);
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
  }

  int port_;
  std::vector<int> idle_;
  std::vector<int> trickling_;
  int held_ = 0;
  std::atomic<int> dropped_ = 0;
  std::atomic<bool> stop_ = false;
  std::thread trickler_;
};

}  // namespace bench
