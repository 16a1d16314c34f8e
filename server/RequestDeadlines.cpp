#include "server/RequestDeadlines.h"

#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <optional>

namespace server {

namespace {

// Sent to a request that was cut off, before the connection is closed.
constexpr char kTimedOut[] = "HTTP/1.1 408 Request Timeout\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";

enum class Stage {
  waiting,    // for the first byte of the next request
  receiving,  // its line and headers
  answering,  // the headers are whole; the reply is being made or sent
  cutOff,     // closed for taking too long; the library has yet to notice
};

}  // namespace

struct RequestDeadlines::Watch {
  explicit Watch(int fd) : socket(fd) {}

  const int socket;
  std::mutex mutex;
  Stage stage = Stage::waiting;
  // waiting: when it began; receiving: the earliest time the first byte can have come.
  Clock::time_point since = Clock::now();
  // waiting: the bytes received before the next request, once a sweep has noted them.
  std::optional<std::uint64_t> bytesBefore = 0;
};

std::uint64_t bytesReceived(int socket) {
  tcp_info info{};
  socklen_t size = sizeof info;
  if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return 0;
  // Older kernels fill in less than the whole structure.
  if (size < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received) return 0;
  return info.tcpi_bytes_received;
}

RequestDeadlines::RequestDeadlines(Clock::duration limit) : limit_(limit), lastSweep_(Clock::now()) {}

RequestDeadlines::~RequestDeadlines() = default;

RequestDeadlines::Watch* RequestDeadlines::opened(int socket) {
  auto watch = std::make_unique<Watch>(socket);
  Watch* const handle = watch.get();
  const std::lock_guard lock(mutex_);
  watches_.emplace(handle, std::move(watch));
  return handle;
}

void RequestDeadlines::closed(Watch* watch) {
  const std::lock_guard lock(mutex_);
  watches_.erase(watch);
}

void RequestDeadlines::lineArrived(Watch* watch) {
  const std::lock_guard lock(watch->mutex);
  if (watch->stage != Stage::waiting) return;
  watch->stage = Stage::receiving;
  watch->since = Clock::now();
}

void RequestDeadlines::headersArrived(Watch* watch) {
  const std::lock_guard lock(watch->mutex);
  if (watch->stage != Stage::cutOff) watch->stage = Stage::answering;
}

void RequestDeadlines::answered(Watch* watch) {
  const std::lock_guard lock(watch->mutex);
  if (watch->stage == Stage::cutOff) return;
  watch->stage = Stage::waiting;
  watch->since = Clock::now();
  // Noted by the next sweep rather than here, which would cost every request a system call.
  watch->bytesBefore.reset();
}

std::size_t RequestDeadlines::sweep() {
  const Clock::time_point now = Clock::now();
  std::size_t cut = 0;
  const std::lock_guard lock(mutex_);
  for (const auto& [handle, watch] : watches_) {
    const std::lock_guard watchLock(watch->mutex);
    if (watch->stage == Stage::waiting) {
      const std::uint64_t received = bytesReceived(watch->socket);
      if (!watch->bytesBefore) {
        watch->bytesBefore = received;
      } else if (received > *watch->bytesBefore) {
        watch->stage = Stage::receiving;
        watch->since = std::max(watch->since, lastSweep_);
      }
    }
    if (watch->stage == Stage::receiving && now - watch->since > limit_) {
      // The library is not writing to a connection whose request is still arriving, so this cannot
      // interleave with a reply. The socket stays open (and its number taken) until closed() has run.
      ::send(watch->socket, kTimedOut, sizeof kTimedOut - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      ::shutdown(watch->socket, SHUT_RDWR);
      watch->stage = Stage::cutOff;
      ++cut;
    }
  }
  lastSweep_ = now;
  return cut;
}

std::size_t RequestDeadlines::openConnections() const {
  const std::lock_guard lock(mutex_);
  return watches_.size();
}

RequestDeadlines::Clock::duration RequestDeadlines::sweepInterval() const {
  return std::clamp<Clock::duration>(limit_ / 20, std::chrono::milliseconds(10), std::chrono::milliseconds(500));
}

}  // namespace server
