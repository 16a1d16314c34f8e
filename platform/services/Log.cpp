#include "platform/services/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {

namespace {

// The HTTP client's workers, the store's checkpoint thread and the backup
// thread log too: the sink, and replacing it, are guarded by this lock.
std::mutex& sinkLock() {
  static std::mutex lock;
  return lock;
}

LogSink& currentSink() {
  static LogSink sink;
  return sink;
}

}  // namespace

void setLogSink(LogSink sink) {
  // The old sink is destroyed outside the lock, in case what it holds logs as it goes.
  LogSink old;
  {
    std::scoped_lock lock(sinkLock());
    old = std::exchange(currentSink(), std::move(sink));
  }
}

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string line;
  if (length > 0) {
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    line.assign(buffer.data(), static_cast<size_t>(length));
  }
  va_end(args);
  std::scoped_lock lock(sinkLock());
  if (currentSink()) {
    currentSink()(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

}  // namespace platform
