#pragma once

#include <string>
#include <vector>

#include "platform/services/Log.h"

// Collects every log line while it exists, then restores the default sink.
class LogCapture {
 public:
  LogCapture() {
    platform::setLogSink([this](const std::string& line) { lines_.push_back(line); });
  }
  ~LogCapture() { platform::setLogSink({}); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};
