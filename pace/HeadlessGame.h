#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/sdl/SilentAudio.h"
#include "platform/services/Services.h"
#include "platform/services/ValueTable.h"
#include "platform/testing/TestApp.h"

namespace platform {
class MenuItem;
}

class BallLayer;
class GameLayer;
class GiftLayer;
class LevelLayer;
class ShareDialog;
class ShopLayer;

// The whole game, as a phone runs it, without a window: the game library's
// application on the headless backend, its store in memory, its clock and
// its random numbers under the caller's control. Time passes only through
// play (frames run) and close (the game is away, nothing runs).
class HeadlessGame {
 public:
  // A frame of a tenth of a second carries one production tick, as six frames at 60 a second do.
  static constexpr int kFramesPerSecond = 10;

  // The game started through the game library's entry point at Unix time
  // startTime with its random numbers seeded, on a fresh save or on the entries
  // of save, its gift requests going to giftServer when there is one (the
  // caller answers them); false from started() when it could not launch.
  HeadlessGame(std::uint64_t seed, std::int64_t startTime, const std::optional<platform::ValueTable>& save,
               const std::optional<std::string>& giftServer = std::nullopt);
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // True once the main scene with every screen runs.
  bool started() const { return ballLayer_ != nullptr; }

  // Runs the game for a number of frames, the clock following them.
  void play(int frames);
  // Sends the game to the background for a number of seconds and brings it back: nothing runs meanwhile.
  void closeFor(std::int64_t seconds);
  // One tap on the ice-cream pool, as a finger lifted at once.
  void tapPool();
  // Taps the middle of a node as the player sees it; false when it is not on screen.
  bool tapNode(const std::string& name);

  // Tenths of a second played or closed since the start.
  std::int64_t elapsedTenths() const { return elapsedTenths_; }
  // Runs a callable before every frame (the gift server answering the game's requests).
  void setBeforeFrame(std::function<void()> beforeFrame) { beforeFrame_ = std::move(beforeFrame); }

  platform::TestApp& app() { return *app_; }
  const platform::KeyValueStore& store() const { return app_->store; }
  BallLayer& factory() const { return *ballLayer_; }
  LevelLayer& drawer() const { return *levelLayer_; }
  ShopLayer& shop() const { return *shopLayer_; }
  ShareDialog& shareDialog() const { return *shareDialog_; }
  GiftLayer& gifts() const { return *giftLayer_; }
  // True when the shop's tab can be used.
  bool shopTabEnabled() const;
  // True when the gift calendar's tab can be used.
  bool giftTabEnabled() const;

 private:
  void frame();

  // The test backend's recording audio and log would keep every sound and line
  // of a week. The sound outlives the game, which keeps it; the game is taken
  // down under the backend's own services, as it was built.
  platform::SilentAudio audio_;
  std::unique_ptr<platform::TestApp> app_;
  std::unique_ptr<platform::InstalledServices> silent_;
  std::int64_t startTime_;
  std::int64_t elapsedTenths_ = 0;
  std::function<void()> beforeFrame_;
  BallLayer* ballLayer_ = nullptr;
  LevelLayer* levelLayer_ = nullptr;
  ShopLayer* shopLayer_ = nullptr;
  ShareDialog* shareDialog_ = nullptr;
  GiftLayer* giftLayer_ = nullptr;
  platform::MenuItem* shopTab_ = nullptr;
  platform::MenuItem* giftTab_ = nullptr;
};
