/*
 * Turns audio calls into records a test can inspect. Starting an effect appends an entry and
 * stopping one only marks it, so both queries filter a history that still holds the stopped
 * effects.
 */
#include "platform/testing/FakeAudio.h"

namespace platform {

void FakeAudio::playBackgroundMusic(const std::string& path, bool loop) {
  music = path;
  musicLoops = loop;
  musicPaused = false;
}

Audio::EffectId FakeAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
  effects.push_back({nextId_, path, loop, pitch, pan, gain});
  return nextId_++;
}

void FakeAudio::stopEffect(EffectId id) {
  for (Effect& effect : effects) {
    if (effect.id == id) effect.stopped = true;
  }
}

// The pointers lead into effects: a later playEffect may reallocate that vector and leave them
// dangling.
std::vector<const FakeAudio::Effect*> FakeAudio::played(const std::string& path) const {
  std::vector<const Effect*> result;
  for (const Effect& effect : effects) {
    if (effect.path == path) result.push_back(&effect);
  }
  return result;
}

std::vector<const FakeAudio::Effect*> FakeAudio::loopingNow() const {
  std::vector<const Effect*> result;
  for (const Effect& effect : effects) {
    if (effect.loop && !effect.stopped) result.push_back(&effect);
  }
  return result;
}

}  // namespace platform
