#pragma once

#include <string>

namespace platform {

// Background music and sound effects. Paths are resource paths such as
// "Audio/background.wav", resolved through the resource search paths.
class Audio {
 public:
  using EffectId = unsigned int;

  virtual ~Audio() = default;

  // Starts the background music, replacing any that plays.
  virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
  // Pauses the music where it is; resumeBackgroundMusic continues from there.
  virtual void pauseBackgroundMusic() = 0;
  virtual void resumeBackgroundMusic() = 0;

  // Loads an effect ahead of its first use.
  virtual void preloadEffect(const std::string& path) = 0;
  // Plays an effect and returns its identifier (never 0), or 0 when it cannot play.
  virtual EffectId playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                              float pan = 0.0f, float gain = 1.0f) = 0;
  // Stops one playing effect; unknown or finished identifiers are ignored.
  virtual void stopEffect(EffectId id) = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
};

}  // namespace platform
