#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/EffectIdSequence.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/services/Audio.h"
#include "platform/services/ReportedNames.h"

namespace platform {

// Music and effects through SDL_mixer. Effects are decoded once per path and
// kept; each playing effect holds one mixer channel, and its identifier
// remembers which, so stopping a finished effect never stops a newer one.
class MixerAudio : public Audio {
 public:
  // Opens the sound device; null (with a log line) when the machine has none.
  static std::unique_ptr<MixerAudio> open();
  // Only open() can name the token, so no mixer exists without an open device.
  struct DeviceOpened {
    explicit DeviceOpened() = default;
  };
  explicit MixerAudio(DeviceOpened);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void playBackgroundMusic(const std::string& path, bool loop) override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void preloadEffect(const std::string& path) override;
  // Pitch is ignored: SDL_mixer cannot resample a playing chunk, and the game only ever plays at pitch 1.
  EffectId playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
  void stopEffect(EffectId id) override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;

 private:
  // The sound file's full path; a missing one is logged once.
  std::optional<std::string> resolve(const std::string& path);
  // The decoded effect, kept for the next play; null when it cannot be found or decoded (logged once).
  Mix_Chunk* chunkFor(const std::string& path);

  // Declared first, freed last: chunks and music must go before the device closes.
  struct Device {
    ~Device();
  } device_;
  std::map<std::string, ChunkPtr> chunks_;
  MusicPtr music_;
  EffectIdSequence ids_;
  // The effect each mixer channel plays (0 for none).
  std::vector<EffectId> channelEffect_;
  ReportedNames reported_;
};

// The machine's sound, or silence when it has no sound device.
std::unique_ptr<Audio> openAudioOrSilence();

}  // namespace platform
