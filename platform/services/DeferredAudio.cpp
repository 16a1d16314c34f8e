/*
 * Stands in for a sound that is opened later. Until open() makes the real one, calls only change
 * the kept state; open() replays that state in order, and from then on calls go straight through.
 * Loops started early keep the identifiers they were given, which stopEffect translates.
 */
#include "platform/services/DeferredAudio.h"

#include <algorithm>

namespace platform {

void DeferredAudio::open() {
  if (opened_) return;
  opened_ = open_();
  if (music_) {
    opened_->playBackgroundMusic(music_->path, music_->loop);
    // The pause comes after the play, since it acts on music already started.
    if (musicPaused_) opened_->pauseBackgroundMusic();
  }
  for (const Loop& loop : loops_) loopIds_[loop.id] = opened_->playEffect(loop.path, true, loop.pitch, loop.pan, loop.gain);
  loops_.clear();
  // Pausing after the loops have started includes them in the pause.
  if (effectsPaused_) opened_->pauseAllEffects();
  // The effects preload over the next frames, the first that will be heard first.
  std::reverse(preloads_.begin(), preloads_.end());
}

void DeferredAudio::step() {
  if (!opened_ || preloads_.empty()) return;
  // The list was reversed on opening, so taking from the back keeps the asked order: a, b, c is
  // stored as c, b, a and a goes first.
  opened_->preloadEffect(preloads_.back());
  preloads_.pop_back();
}

void DeferredAudio::playBackgroundMusic(const std::string& path, bool loop) {
  if (opened_) {
    opened_->playBackgroundMusic(path, loop);
    return;
  }
  music_ = Music{path, loop};
  musicPaused_ = false;
}

void DeferredAudio::pauseBackgroundMusic() {
  if (opened_) {
    opened_->pauseBackgroundMusic();
    return;
  }
  musicPaused_ = true;
}

void DeferredAudio::resumeBackgroundMusic() {
  if (opened_) {
    opened_->resumeBackgroundMusic();
    return;
  }
  musicPaused_ = false;
}

void DeferredAudio::preloadEffect(const std::string& path) {
  if (opened_) {
    opened_->preloadEffect(path);
    return;
  }
  if (std::find(preloads_.begin(), preloads_.end(), path) == preloads_.end()) preloads_.push_back(path);
}

Audio::EffectId DeferredAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
  if (opened_) return opened_->playEffect(path, loop, pitch, pan, gain);
  // An effect played once is not kept, and 0 tells the caller it did not play.
  if (!loop) return 0;
  loops_.push_back({nextLoop_, path, pitch, pan, gain});
  return nextLoop_++;
}

void DeferredAudio::stopEffect(EffectId id) {
  if (!opened_) {
    std::erase_if(loops_, [id](const Loop& loop) { return loop.id == id; });
    return;
  }
  // Identifiers not found here came from the opened sound and pass unchanged.
  if (const auto waited = loopIds_.find(id); waited != loopIds_.end()) {
    id = waited->second;
    loopIds_.erase(waited);
  }
  opened_->stopEffect(id);
}

void DeferredAudio::pauseAllEffects() {
  if (opened_) {
    opened_->pauseAllEffects();
    return;
  }
  effectsPaused_ = true;
}

void DeferredAudio::resumeAllEffects() {
  if (opened_) {
    opened_->resumeAllEffects();
    return;
  }
  effectsPaused_ = false;
}

}  // namespace platform
