#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Audio.h"

namespace platform {

// Sound opened only when asked to, not when it is made: the page opens it
// at the player's first touch, because a browser lets a page's sound start
// only after the player has touched it, and opening the sound device and
// decoding the effects would lengthen the start. Until then it keeps what
// the game asks: the music to play (and whether it is paused), the effects
// to preload, the looping effects playing (an alarm) and whether effects are
// paused; an effect played once meanwhile is not heard. Once open, it plays
// that music and those loops and preloads those effects, one a step.
class DeferredAudio : public Audio {
 public:
  using Open = std::function<std::unique_ptr<Audio>()>;

  // open makes the real sound (the device's, or silence).
  explicit DeferredAudio(Open open) : open_(std::move(open)) {}

  // Opens the sound (once) and hands it the music and pauses asked for so far.
  void open();
  bool opened() const { return opened_ != nullptr; }
  // Preloads the next effect asked for before the sound opened, if any: one a step (the page steps it every frame).
  void step();

  void playBackgroundMusic(const std::string& path, bool loop) override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void preloadEffect(const std::string& path) override;
  EffectId playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
  void stopEffect(EffectId id) override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;

 private:
  struct Music {
    std::string path;
    bool loop = false;
  };
  struct Loop {
    EffectId id;
    std::string path;
    float pitch;
    float pan;
    float gain;
  };

  // The identifiers of loops started before the sound opened, from the top
  // half of the range, which the opened sound's own never reach.
  static constexpr EffectId kFirstWaitingLoop = 0x80000000u;

  Open open_;
  std::unique_ptr<Audio> opened_;
  std::optional<Music> music_;
  bool musicPaused_ = false;
  bool effectsPaused_ = false;
  // Asked for before the sound opened, preloaded since one a frame.
  std::vector<std::string> preloads_;
  std::vector<Loop> loops_;
  EffectId nextLoop_ = kFirstWaitingLoop;
  // The opened sound's identifier of each loop started before it opened.
  std::map<EffectId, EffectId> loopIds_;
};

}  // namespace platform
