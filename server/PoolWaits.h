#pragma once

#include <cstdint>

namespace server {

// How often borrowers of a pool's connections found none free and waited,
// and how long the waits that have ended took in all.
struct PoolWaits {
  std::uint64_t count = 0;
  double seconds = 0;
};

}  // namespace server
