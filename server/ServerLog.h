#pragma once

#include <functional>
#include <string>

namespace server {

// Where the server's log lines go, one whole line per call; safe to call from many threads.
using LogLine = std::function<void(const std::string& line)>;

// A log to standard error, each line stamped with the UTC time, written in
// order by a thread of its own; what waits is written when the last copy goes.
LogLine standardErrorLog();

}  // namespace server
