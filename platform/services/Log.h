#pragma once

#include <functional>
#include <string>

namespace platform {

// Receives every finished debug-log line, without a trailing newline.
using LogSink = std::function<void(const std::string& line)>;

// Replaces where log lines go; an empty sink restores the default (stderr).
// Once it returns, no thread is still in the old sink.
void setLogSink(LogSink sink);

// Writes one printf-style debug line, from any thread: lines reach the sink
// one at a time, so a sink needs no lock of its own but must not log itself.
// There are no levels.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform
