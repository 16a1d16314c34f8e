/*
 * Drives a deferred sound device whose factory makes a fake, so each test can see exactly what
 * reaches the device and when. Calls are made before open(), then open() is called, and the fake's
 * record is compared with what was asked. Preloads also need step() calls after opening, as they
 * are handed over one at a time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/services/DeferredAudio.h"
#include "platform/testing/FakeAudio.h"

// Sound opened late plays, once open, what the game asked of it before:
// its music as last asked (paused or not), its looping alarms still on, its
// preloads one a step; what the game stopped meanwhile stays stopped.

namespace platform {
namespace {

class DeferredAudioTest : public testing::Test {
 protected:
  // The factory writes to members declared below it. That works because it runs only on open(),
  // when their initializers are done; run during construction, its values would be overwritten.
  DeferredAudio audio{[this] {
    auto made = std::make_unique<FakeAudio>();
    // Ownership goes to the caller with the return, so this plain pointer is kept for looking
    // only.
    device = made.get();
    ++opens;
    return made;
  }};
  FakeAudio* device = nullptr;
  int opens = 0;
};

TEST_F(DeferredAudioTest, OpensNothingUntilAskedAndThenOnce) {
  audio.playBackgroundMusic("Audio/background.wav", true);
  // A step alone must not open the device, even with music waiting.
  audio.step();
  EXPECT_EQ(opens, 0);
  EXPECT_FALSE(audio.opened());
  audio.open();
  audio.open();
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(device->music, "Audio/background.wav");
  EXPECT_TRUE(device->musicLoops);
}

TEST_F(DeferredAudioTest, MusicAndPausesAskedBeforeOpeningHoldAfter) {
  // Each case lists calls made before opening and the pause states expected afterwards. Playing
  // anew clears an earlier pause: play, pauseMusic, play ends unpaused.
  struct Case {
    const char* name;
    std::vector<std::string> calls;
    bool musicPaused;
    bool effectsPaused;
  };
  const std::vector<Case> cases = {
      {"played", {"play"}, false, false},
      {"paused after playing", {"play", "pauseMusic"}, true, false},
      {"paused, then resumed", {"play", "pauseMusic", "resumeMusic"}, false, false},
      {"paused, then played anew", {"play", "pauseMusic", "play"}, false, false},
      {"effects paused", {"play", "pauseEffects"}, false, true},
      {"effects paused, then resumed", {"play", "pauseEffects", "resumeEffects"}, false, false},
  };
  for (const Case& test : cases) {
    FakeAudio* opened = nullptr;
    // A new object for each case, so no pause carries over from the one before.
    DeferredAudio late([&opened] {
      auto made = std::make_unique<FakeAudio>();
      opened = made.get();
      return made;
    });
    for (const std::string& call : test.calls) {
      if (call == "play") late.playBackgroundMusic("Audio/background.wav", true);
      if (call == "pauseMusic") late.pauseBackgroundMusic();
      if (call == "resumeMusic") late.resumeBackgroundMusic();
      if (call == "pauseEffects") late.pauseAllEffects();
      if (call == "resumeEffects") late.resumeAllEffects();
    }
    late.open();
    EXPECT_EQ(opened->music, "Audio/background.wav") << test.name;
    EXPECT_EQ(opened->musicPaused, test.musicPaused) << test.name;
    EXPECT_EQ(opened->effectsPaused, test.effectsPaused) << test.name;
  }
}

TEST_F(DeferredAudioTest, PreloadsWhatWasAskedOneAStepInTheOrderAsked) {
  audio.preloadEffect("Audio/a.wav");
  audio.preloadEffect("Audio/b.wav");
  // A repeated request adds nothing: of the three asked, two are preloaded, and the third step
  // below finds none left.
  audio.preloadEffect("Audio/a.wav");
  audio.open();
  EXPECT_TRUE(device->preloaded.empty()) << "opening decodes no effect";
  audio.step();
  EXPECT_EQ(device->preloaded, (std::vector<std::string>{"Audio/a.wav"}));
  audio.step();
  audio.step();
  EXPECT_EQ(device->preloaded, (std::vector<std::string>{"Audio/a.wav", "Audio/b.wav"}));
  audio.preloadEffect("Audio/c.wav");
  EXPECT_EQ(device->preloaded.back(), "Audio/c.wav") << "once open, a preload goes straight through";
}

TEST_F(DeferredAudioTest, ALoopStartedBeforeOpeningPlaysOnceOpenAndStopsByItsFirstIdentifier) {
  // Identifiers are handed out before any device exists, so they have to be distinct and nonzero
  // without its help.
  const Audio::EffectId alarm = audio.playEffect("Audio/alarm.wav", true, 1, 0, 1);
  const Audio::EffectId stopped = audio.playEffect("Audio/other_alarm.wav", true, 1, 0, 1);
  // A one-shot sound would come too late once the device opens, so it is dropped and 0 says that
  // nothing plays.
  EXPECT_EQ(audio.playEffect("Audio/tap.wav", false, 1, 0, 1), 0u) << "an effect played once is not heard";
  EXPECT_NE(alarm, 0u);
  EXPECT_NE(alarm, stopped);
  // Stopped before opening, this loop must never reach the device at all.
  audio.stopEffect(stopped);
  audio.open();
  ASSERT_EQ(device->loopingNow().size(), 1u);
  EXPECT_EQ(device->loopingNow()[0]->path, "Audio/alarm.wav");
  EXPECT_TRUE(device->played("Audio/other_alarm.wav").empty());
  EXPECT_TRUE(device->played("Audio/tap.wav").empty());

  const Audio::EffectId later = audio.playEffect("Audio/tap.wav", false, 1, 0, 1);
  EXPECT_NE(later, 0u);
  // The identifier dates from before opening, yet it must find the loop the device started later,
  // and not the tap that was started since.
  audio.stopEffect(alarm);
  EXPECT_TRUE(device->loopingNow().empty());
  EXPECT_FALSE(device->played("Audio/tap.wav")[0]->stopped) << "stopping the alarm stops nothing else";
}

}  // namespace
}  // namespace platform
