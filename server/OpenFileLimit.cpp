/*
 * Lifts the soft limit of open files to the wanted number or the hard limit, whichever is lower:
 * from 1024, with 10000 wanted and a hard limit of 4096, it reaches 4096 and returns the warning.
 */
#include "server/OpenFileLimit.h"

#include <sys/resource.h>

#include <algorithm>

namespace server {

std::optional<std::string> raiseOpenFileLimit(long wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return std::nullopt;
  const auto target = static_cast<rlim_t>(wanted);
  if (limit.rlim_cur < target) {
    limit.rlim_cur = std::min(target, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
    // Read back because setrlimit may have failed; the check below needs the limit in force.
    getrlimit(RLIMIT_NOFILE, &limit);
  }
  if (limit.rlim_cur >= target) return std::nullopt;
  return "at most " + std::to_string(limit.rlim_cur) + " files may be open (ulimit -n), fewer than the " +
         std::to_string(wanted) + " that --max-connections needs; raise LimitNOFILE= or the hard limit";
}

}  // namespace server
