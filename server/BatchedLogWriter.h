#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace server {

// Log lines for a file, written by a thread of its own: threads that log at
// once never wait for a write, and what arrives while one write is under way
// goes out in the next, so a busy server makes a few writes, not one a line.
class BatchedLogWriter {
 public:
  // Lines waiting beyond this are dropped (and counted in a later line), so a
  // stalled file cannot make the server's memory grow without end.
  static constexpr std::size_t kMaxPendingBytes = 4 * 1024 * 1024;

  // Writes to fd, which stays the caller's.
  explicit BatchedLogWriter(int fd);
  // Writes every line still waiting, then ends the thread.
  ~BatchedLogWriter();
  BatchedLogWriter(const BatchedLogWriter&) = delete;
  BatchedLogWriter& operator=(const BatchedLogWriter&) = delete;

  // Hands over one line, without its line end; safe from any thread.
  void add(std::string_view line);

 private:
  void run();

  int fd_;
  std::mutex mutex_;
  std::condition_variable waiting_;
  std::string pending_;
  std::size_t dropped_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace server
