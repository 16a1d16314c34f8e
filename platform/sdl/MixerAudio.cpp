/*
 * Plays music and effects through SDL_mixer. Paths are resolved against the current stage's
 * resources; a decoded effect stays in chunks_ under its path, while music_ holds one piece at a
 * time. Playing an effect takes a free channel and writes a new identifier into channelEffect_ at
 * that channel's index, which is how stopEffect later finds what to halt. When the device cannot
 * be opened, SilentAudio takes the mixer's place.
 */
#include "platform/sdl/MixerAudio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Stage.h"
#include "platform/sdl/SilentAudio.h"
#include "platform/services/Log.h"

namespace platform {

namespace {

constexpr int kChannels = 32;

// The clamp caps the louder side: pan 0.5 gives left 0.5, rounded to 128, and right 1.5, cut to
// 255.
std::uint8_t panVolume(float side) { return static_cast<std::uint8_t>(std::lround(255 * std::clamp(side, 0.0f, 1.0f))); }

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log("no sound device (%s): playing silently", SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log("cannot open the sound device (%s): playing silently", Mix_GetError());
    // Undoes the successful SDL_InitSubSystem above, since no Device exists yet to do it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  return std::make_unique<MixerAudio>(DeviceOpened{});
}

// The table is sized by the channel count SDL_mixer returns, so channel numbers index it directly.
MixerAudio::MixerAudio(DeviceOpened) : channelEffect_(static_cast<std::size_t>(Mix_AllocateChannels(kChannels)), 0) {}

MixerAudio::~MixerAudio() {
  // Playback stops before its sounds are freed; device_ closes the device after this body.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  music_.reset();
  chunks_.clear();
}

MixerAudio::Device::~Device() {
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<std::string> MixerAudio::resolve(const std::string& path) {
  auto full = Stage::current().resources().fullPathFor(path);
  if (!full && reported_.first(path)) log("sound %s not found", path.c_str());
  return full;
}

void MixerAudio::playBackgroundMusic(const std::string& path, bool loop) {
  const auto full = resolve(path);
  if (!full) return;
  // The old piece stops even if the new one then fails to load, leaving music_ null.
  Mix_HaltMusic();
  music_.reset(Mix_LoadMUS(full->c_str()));
  if (!music_) {
    log("cannot load music %s: %s", path.c_str(), Mix_GetError());
    return;
  }
  // Mix_PlayMusic counts plays, Mix_PlayChannel repeats after the first, so once is 1 here and 0
  // in playEffect.
  Mix_PlayMusic(music_.get(), loop ? -1 : 1);
}

void MixerAudio::pauseBackgroundMusic() { Mix_PauseMusic(); }
void MixerAudio::resumeBackgroundMusic() { Mix_ResumeMusic(); }

Mix_Chunk* MixerAudio::chunkFor(const std::string& path) {
  if (auto found = chunks_.find(path); found != chunks_.end()) return found->second.get();
  const auto full = resolve(path);
  if (!full) return nullptr;
  ChunkPtr chunk(Mix_LoadWAV(full->c_str()));
  if (!chunk) {
    if (reported_.first(path)) log("cannot load sound %s: %s", path.c_str(), Mix_GetError());
    return nullptr;
  }
  return chunks_.emplace(path, std::move(chunk)).first->second.get();
}

void MixerAudio::preloadEffect(const std::string& path) { chunkFor(path); }

Audio::EffectId MixerAudio::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan, float gain) {
  Mix_Chunk* chunk = chunkFor(path);
  if (!chunk) return 0;
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  // No free channel gives -1; the caller then gets 0, which stopEffect ignores.
  if (channel < 0 || static_cast<std::size_t>(channel) >= channelEffect_.size()) return 0;
  Mix_Volume(channel, static_cast<int>(std::lround(MIX_MAX_VOLUME * std::clamp(gain, 0.0f, 1.0f))));
  // Pan -1 is all left, 1 all right; the centre keeps both sides at full volume.
  Mix_SetPanning(channel, panVolume(1 - pan), panVolume(1 + pan));
  const EffectId id = ids_.next();
  // Overwrites the identifier of the effect that had this channel before, so stopping that one
  // finds nothing.
  channelEffect_[static_cast<std::size_t>(channel)] = id;
  return id;
}

void MixerAudio::stopEffect(EffectId id) {
  if (id == 0) return;
  const auto found = std::find(channelEffect_.begin(), channelEffect_.end(), id);
  if (found == channelEffect_.end()) return;
  const int channel = static_cast<int>(found - channelEffect_.begin());
  *found = 0;
  Mix_HaltChannel(channel);
}

void MixerAudio::pauseAllEffects() { Mix_Pause(-1); }
void MixerAudio::resumeAllEffects() { Mix_Resume(-1); }

std::unique_ptr<Audio> openAudioOrSilence() {
  if (auto mixer = MixerAudio::open()) return mixer;
  return std::make_unique<SilentAudio>();
}

}  // namespace platform
