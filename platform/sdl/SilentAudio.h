#pragma once

#include "platform/sdl/EffectIdSequence.h"
#include "platform/services/Audio.h"

namespace platform {

// The sound of a machine without a sound device (headless runs, CI): plays
// nothing, but effects still get identifiers so the game behaves as with sound.
class SilentAudio : public Audio {
 public:
  void playBackgroundMusic(const std::string&, bool) override {}
  void pauseBackgroundMusic() override {}
  void resumeBackgroundMusic() override {}
  void preloadEffect(const std::string&) override {}
  EffectId playEffect(const std::string&, bool, float, float, float) override { return ids_.next(); }
  void stopEffect(EffectId) override {}
  void pauseAllEffects() override {}
  void resumeAllEffects() override {}

 private:
  EffectIdSequence ids_;
};

}  // namespace platform
