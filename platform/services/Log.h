#pragma once

#include <functional>
#include <string>

namespace platform {

// Receives every finished debug-log line, without a trailing newline.
using LogSink = std::function<void(const std::string& line)>;

// Replaces where log lines go; an empty sink restores the default (stderr).
void setLogSink(LogSink sink);

// Writes one printf-style debug line. There are no levels.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform
