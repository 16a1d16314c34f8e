#include "platform/services/SeededRandom.h"

namespace platform {

float SeededRandom::uniform() {
  // 24 random bits give every float in [0, 1) on an even grid, never 1.0.
  return static_cast<float>(engine_() >> 40) / static_cast<float>(1u << 24);
}

long SeededRandom::nextInt() { return static_cast<long>(engine_() >> 33); }

}  // namespace platform
