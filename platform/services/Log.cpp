#include "platform/services/Log.h"

#include <atomic>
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

std::atomic<bool>& debugLinesShown() {
  static std::atomic<bool> shown{false};
  return shown;
}

std::string formatted(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  return std::string(buffer.data(), static_cast<size_t>(length));
}

void emit(const std::string& line, bool debug) {
  std::scoped_lock lock(sinkLock());
  if (currentSink()) {
    currentSink()(line);
  } else if (!debug || debugLinesShown()) {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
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

void showDebugLines(bool shown) { debugLinesShown() = shown; }

void log(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string line = formatted(format, args);
  va_end(args);
  emit(line, false);
}

void debugLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string line = formatted(format, args);
  va_end(args);
  emit(line, true);
}

}  // namespace platform
