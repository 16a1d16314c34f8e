#pragma once

#include <random>

#include "platform/services/Random.h"

namespace platform {

// A seedable pseudo-random source; the same seed gives the same sequence on
// every machine, so headless runs and tests are repeatable.
class SeededRandom : public Random {
 public:
  explicit SeededRandom(std::uint64_t seedValue = 1) : engine_(seedValue) {}

  float uniform() override;
  long nextInt() override;
  void seed(std::uint64_t value) override { engine_.seed(value); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace platform
