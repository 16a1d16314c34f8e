#pragma once

#include <functional>
#include <string>

namespace platform {

// Receives every finished log line, debug lines too, without a trailing newline.
using LogSink = std::function<void(const std::string& line)>;

// Replaces where log lines go; an empty sink restores the default (stderr,
// where debug lines show only once they are asked for).
// Once it returns, no thread is still in the old sink.
void setLogSink(LogSink sink);

// Whether the default sink writes debug lines too (off until asked for).
void showDebugLines(bool shown);

// Writes one printf-style line that the player or operator should see (a
// failure, a refusal, a file that is missing), from any thread: lines reach
// the sink one at a time, so a sink needs no lock of its own but must not log itself.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes one printf-style line of what the program is doing, for whoever
// debugs it; like log(), but the default sink drops it unless debug lines are shown.
void debugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform
