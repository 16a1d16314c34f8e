#include "server/ServerLog.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

#include "server/BatchedLogWriter.h"

namespace server {

LogLine standardErrorLog() {
  // Shared by every copy of the log; the last one to go writes what is left.
  auto writer = std::make_shared<BatchedLogWriter>(STDERR_FILENO);
  return [writer](const std::string& line) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[40];
    const std::size_t length = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(stamp + length, sizeof stamp - length, ".%03dZ ", static_cast<int>(millis));
    writer->add(stamp + line);
  };
}

}  // namespace server
