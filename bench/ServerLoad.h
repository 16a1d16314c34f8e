/*
 * Measures a server under a closed load: each thread sends one request, waits for the whole reply
 * and notes the round trip before sending the next. The threads share only two atomic counters and
 * otherwise write to lists of their own, which are merged and sorted once all have been joined. A
 * connection is never reopened, so its first failure ends its thread's part in the run.
 */
#pragma once

// A load generator for the gift server: keep-alive HTTP/1.1 connections on
// 127.0.0.1, each on its own thread, bounded in requests and in time.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// One kept-alive connection to 127.0.0.1:port.
class Connection {
 public:
  explicit Connection(int port) : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int yes = 1;
    // Turns off Nagle's algorithm, so that a small request is not held back and its delay counted
    // as the server's latency.
    setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    open_ = ::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Connection() { ::close(socket_); }
  // A copy would close the same descriptor a second time.
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Sends GET path and reads the reply's body; empty when the connection failed.
  std::string get(const std::string& path) {
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE, which
    // would end the process. A partial send counts as a failure.
    if (!open_ || ::send(socket_, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size())) {
      open_ = false;
      return {};
    }
    std::size_t headerEnd;
    while ((headerEnd = buffer_.find("\r\n\r\n")) == std::string::npos) {
      if (!fill()) return {};
    }
    const auto length = buffer_.find("Content-Length: ");
    // The 16 skips "Content-Length: ". When the header is absent, find returns npos, which is not
    // below headerEnd, so the body is taken as empty.
    const std::size_t bodyBytes = length < headerEnd ? std::stoul(buffer_.substr(length + 16)) : 0;
    // The 4 is the blank line's "\r\n\r\n": with headerEnd at 60 and a body of 20, the reply is
    // complete at 84 bytes.
    while (buffer_.size() < headerEnd + 4 + bodyBytes) {
      if (!fill()) return {};
    }
    std::string body = buffer_.substr(headerEnd + 4, bodyBytes);
    // Removes just this reply; bytes received beyond it stay for the next call.
    buffer_.erase(0, headerEnd + 4 + bodyBytes);
    return body;
  }

 private:
  bool fill() {
    char chunk[16384];
    const ssize_t got = ::recv(socket_, chunk, sizeof chunk, 0);
    // Zero means that the peer closed the connection, a negative value an error; both end its use.
    if (got <= 0) {
      open_ = false;
      return false;
    }
    buffer_.append(chunk, static_cast<std::size_t>(got));
    return true;
  }

  int socket_;
  bool open_ = false;
  std::string buffer_;
};

// What a load run measured.
struct LoadResult {
  // Answered requests only; failed ones are counted apart and have no latency.
  std::size_t requests = 0;
  std::size_t failures = 0;
  double seconds = 0;
  double p50Ms = 0;
  double p99Ms = 0;
};

// Drives records and claims (claimShare of them) for random identities over
// connections spread round-robin across ports, until maxRequests are answered
// or maxTime has passed.
inline LoadResult runLoad(const std::vector<int>& ports, const std::vector<std::string>& identities, int connections,
                          double claimShare, std::size_t maxRequests, Clock::duration maxTime) {
  std::atomic<std::size_t> issued = 0;
  std::atomic<std::size_t> failures = 0;
  std::vector<std::vector<double>> latencies(static_cast<std::size_t>(connections));
  const auto start = Clock::now();
  const auto deadline = start + maxTime;
  std::vector<std::thread> threads;
  for (int c = 0; c < connections; ++c) {
    threads.emplace_back([&, c] {
      // Needs at least one port and one identity: the modulo would divide by zero, and size() - 1
      // would wrap round.
      Connection connection(ports[static_cast<std::size_t>(c) % ports.size()]);
      // Seeded with the connection's index, so each connection draws the same sequence in every
      // run.
      std::mt19937 random(static_cast<unsigned>(c));
      std::uniform_int_distribution<std::size_t> pick(0, identities.size() - 1);
      std::uniform_real_distribution<double> kind(0, 1);
      auto& mine = latencies[static_cast<std::size_t>(c)];
      // The increment hands out one request at a time, so no more than maxRequests are sent across
      // all threads. The deadline is checked only between requests and does not interrupt a wait
      // for a reply.
      while (issued++ < maxRequests && Clock::now() < deadline) {
        const std::string& udid = identities[pick(random)];
        const std::string path = kind(random) < claimShare ? "/api/v1/today_gift.json?udid=" + udid
                                                           : "/api/v1/records.json?month_offset=0&udid=" + udid;
        const auto sent = Clock::now();
        if (connection.get(path).empty()) {
          ++failures;
          break;
        }
        mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
      }
    });
  }
  for (auto& thread : threads) thread.join();
  LoadResult result;
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::vector<double> all;
  for (const auto& mine : latencies) all.insert(all.end(), mine.begin(), mine.end());
  std::sort(all.begin(), all.end());
  result.requests = all.size();
  result.failures = failures;
  if (!all.empty()) {
    result.p50Ms = all[all.size() / 2];
    // With 200 latencies sorted, p50Ms is the one at index 100 and p99Ms the one at index 198.
    result.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
  }
  return result;
}

}  // namespace bench
