/*
 * Stands in for sound output by keeping the latest music state in plain fields and the effects as
 * a growing list. Pausing all effects sets one shared flag and leaves the entries untouched, so an
 * effect can count as looping while everything is paused.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/services/Audio.h"

namespace platform {

// Audio that plays nothing and remembers what it was asked.
class FakeAudio : public Audio {
 public:
  struct Effect {
    EffectId id;
    std::string path;
    bool loop;
    float pitch;
    float pan;
    float gain;
    bool stopped = false;
  };

  void playBackgroundMusic(const std::string& path, bool loop) override;
  void pauseBackgroundMusic() override { musicPaused = true; }
  void resumeBackgroundMusic() override { musicPaused = false; }
  void preloadEffect(const std::string& path) override { preloaded.push_back(path); }
  EffectId playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
  void stopEffect(EffectId id) override;
  void pauseAllEffects() override { effectsPaused = true; }
  void resumeAllEffects() override { effectsPaused = false; }

  // Effects of that path that were played.
  std::vector<const Effect*> played(const std::string& path) const;
  // Looping effects still playing.
  std::vector<const Effect*> loopingNow() const;

  std::string music;
  bool musicLoops = false;
  bool musicPaused = false;
  bool effectsPaused = false;
  // In call order; a path preloaded twice is listed twice.
  std::vector<std::string> preloaded;
  std::vector<Effect> effects;

 private:
  // Ids run 1, 2, 3 and so on; stopping an effect does not free its id.
  EffectId nextId_ = 1;
};

}  // namespace platform
