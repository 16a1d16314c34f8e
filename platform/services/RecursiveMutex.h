#pragma once

#include <mutex>

namespace platform {

// A re-entrant lock: its holder may lock it again, e.g. one locked
// operation calling another.
using RecursiveMutex = std::recursive_mutex;
using RecursiveLock = std::scoped_lock<RecursiveMutex>;

}  // namespace platform
