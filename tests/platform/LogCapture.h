#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/services/Log.h"

// Collects every log line while it exists, then restores the default sink.
class LogCapture {
 public:
  LogCapture() {
    platform::setLogSink([this](const std::string& line) {
      std::scoped_lock lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~LogCapture() { platform::setLogSink({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The lines so far; the store's checkpoint and backup threads may be adding to them.
  std::vector<std::string> lines() const {
    std::scoped_lock lock(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};
