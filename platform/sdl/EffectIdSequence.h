#pragma once

#include "platform/services/Audio.h"

namespace platform {

// Hands out sound-effect identifiers 1, 2, 3, ...; 0 means "could not play", so it is skipped when the count wraps.
class EffectIdSequence {
 public:
  // The next identifier, never 0.
  Audio::EffectId next() {
    if (++last_ == 0) ++last_;
    return last_;
  }

 private:
  Audio::EffectId last_ = 0;
};

}  // namespace platform
