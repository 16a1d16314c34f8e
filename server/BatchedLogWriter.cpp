#include "server/BatchedLogWriter.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "server/SignalFreeThread.h"

namespace server {

namespace {

constexpr auto kGathering = std::chrono::milliseconds(2);

void writeAll(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t done = ::write(fd, text.data() + written, text.size() - written);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;  // nowhere to write to: the lines are lost, the server goes on
    written += static_cast<std::size_t>(done);
  }
}

}  // namespace

BatchedLogWriter::BatchedLogWriter(int fd) : fd_(fd), thread_(signalFreeThread([this] { run(); })) {}

BatchedLogWriter::~BatchedLogWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  waiting_.notify_one();
  thread_.join();
}

void BatchedLogWriter::add(std::string_view line) {
  bool first = false;
  {
    const std::lock_guard lock(mutex_);
    if (pending_.size() + line.size() + 1 > kMaxPendingBytes) {
      ++dropped_;
      return;
    }
    first = pending_.empty();
    pending_.append(line);
    pending_ += '\n';
  }
  // Only the first line of a batch wakes the writer; the others join it.
  if (first) waiting_.notify_one();
}

void BatchedLogWriter::run() {
  std::string batch;
  std::unique_lock lock(mutex_);
  for (;;) {
    waiting_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
    if (pending_.empty()) return;
    if (!stopping_) {
      // Lets the lines of a busy moment gather into one write.
      lock.unlock();
      std::this_thread::sleep_for(kGathering);
      lock.lock();
    }
    batch.clear();
    batch.swap(pending_);
    if (dropped_ > 0) {
      batch += std::to_string(dropped_) + " log lines dropped: the log could not be written fast enough\n";
      dropped_ = 0;
    }
    lock.unlock();
    writeAll(fd_, batch);
    lock.lock();
  }
}

}  // namespace server
