#pragma once

#include <cstdint>

namespace platform {

// The game's random source.
class Random {
 public:
  virtual ~Random() = default;

  // A uniform float in [0, 1).
  virtual float uniform() = 0;
  // A uniform non-negative integer in [0, 2^31).
  virtual long nextInt() = 0;
  // Restarts the sequence from a seed.
  virtual void seed(std::uint64_t value) = 0;
};

}  // namespace platform
