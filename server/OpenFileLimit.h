#pragma once

#include <optional>
#include <string>

namespace server {

// Raises this process's limit of open files towards wanted (as far as the
// hard limit allows), since every connection holds one; a warning to log
// when the limit stays below wanted.
std::optional<std::string> raiseOpenFileLimit(long wanted);

}  // namespace server
