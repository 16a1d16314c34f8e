#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace server {

// The open connections and where each one's current request stands, so that a
// request whose line and headers are not whole within a time limit of its
// first byte is cut off, however its bytes are paced. The HTTP library bounds
// only the silence between two reads; this bounds the whole.
//
// The connection's own thread reports each step; sweep() runs on another
// thread. A request's first byte is seen from the kernel's count of bytes
// received on the socket: the first sweep after a reply notes the count, and
// a later one that finds it grown counts the limit from the sweep before. So
// a request gets at most the limit and one sweep interval from its first
// byte; bytes sent before the count was noted and then nothing more leave the
// connection silent, which the library's idle timeout closes.
class RequestDeadlines {
 public:
  using Clock = std::chrono::steady_clock;
  struct Watch;

  explicit RequestDeadlines(Clock::duration limit);
  ~RequestDeadlines();
  RequestDeadlines(const RequestDeadlines&) = delete;
  RequestDeadlines& operator=(const RequestDeadlines&) = delete;

  // A connection accepted on socket, now waiting for its first request; valid until closed().
  Watch* opened(int socket);
  // The connection is closing: forgets it before its socket is closed.
  void closed(Watch* watch);
  // The request line has arrived: the request started now if no byte of it was seen before.
  static void lineArrived(Watch* watch);
  // The headers are whole: the request is being answered, with no limit from here.
  static void headersArrived(Watch* watch);
  // The reply has gone: the connection waits for its next request.
  static void answered(Watch* watch);

  // Closes every connection whose request has taken longer than the limit; how many it closed.
  std::size_t sweep();
  // The connections open now.
  std::size_t openConnections() const;
  // How often sweep() should run to hold the limit closely.
  Clock::duration sweepInterval() const;

 private:
  Clock::duration limit_;
  Clock::time_point lastSweep_;
  mutable std::mutex mutex_;
  std::unordered_map<Watch*, std::unique_ptr<Watch>> watches_;
};

// The bytes the kernel has received on a TCP socket so far; 0 when it cannot tell.
std::uint64_t bytesReceived(int socket);

}  // namespace server
