/*
 * Launches the game on the test backend and drives it frame by frame, sending touches as screen
 * points. The constructor sets the clock, the seed and the store before the launch, then runs
 * frames until the main scene's layers can be found by name. After that, play and closeFor move
 * the same count of tenths, and the clock is worked out from that count. The layer pointers are
 * borrowed from the running scene, so calls that use them need started() to be true.
 */
#include "pace/HeadlessGame.h"

#include <string>

#include "game/GlacimoGame.h"
#include "gifts/GiftLayer.h"
#include "levels/LevelLayer.h"
#include "platform/core/Node.h"
#include "platform/core/Sprite.h"
#include "platform/services/Log.h"
#include "platform/widgets/MenuItem.h"
#include "production/BallLayer.h"
#include "shop/ShopLayer.h"
#include "social/ShareDialog.h"
#include "state/GameData.h"

namespace {

constexpr float kFrameSeconds = 1.0f / HeadlessGame::kFramesPerSecond;
// The splash gives way to the main scene after half a second; two are plenty.
constexpr int kMostStartFrames = 2 * HeadlessGame::kFramesPerSecond;

// Puts a save's entries into the store the game will open, each as the kind the game keeps there.
void loadSave(platform::KeyValueStore& store, const platform::ValueTable& save) {
  const platform::SaveSchema schema = GameData::savedEntries();
  for (const platform::KnownEntry& entry : schema.entries()) {
    const platform::StoredValue* value = save.find(entry.key);
    if (!value) continue;
    switch (entry.kind) {
      case platform::StoredKind::Integer:
        // An entry that does not read as a whole number is left out of the store, just as one
        // missing from the save is.
        if (auto number = platform::storedInteger(*value)) store.setInteger(entry.key, number->value);
        break;
      case platform::StoredKind::Flag:
        if (auto flag = platform::storedFlag(*value)) store.setBool(entry.key, *flag);
        break;
      case platform::StoredKind::Text:
      case platform::StoredKind::Digits:
        store.setString(entry.key, platform::storedText(*value));
        break;
    }
  }
}

}  // namespace

HeadlessGame::HeadlessGame(std::uint64_t seed, std::int64_t startTime, const std::optional<platform::ValueTable>& save,
                           const std::optional<std::string>& giftServer)
    : app_(std::make_unique<platform::TestApp>(platform::Size{720, 1280})), startTime_(startTime) {
  // The services in place are copied with only the audio replaced, so the rest stay the backend's
  // own.
  platform::ServiceSet services = platform::services().installed();
  services.audio = &audio_;
  silent_ = std::make_unique<platform::InstalledServices>(services);
  platform::setLogSink([](const std::string&) {});
  app_->clock.now = startTime_;
  app_->random.seed(seed);
  if (save) loadSave(app_->store, *save);
  GameStart game = glacimoGame({giftServer, std::nullopt});
  if (!game.application || !app_->launch(std::move(game.application))) return;
  // These frames count as time played: a start that takes 6 frames leaves elapsedTenths_ at 6.
  for (int i = 0; i < kMostStartFrames && !app_->find("giftLayer"); ++i) frame();
  auto* ballLayer = app_->find<BallLayer>("ballLayer");
  levelLayer_ = app_->find<LevelLayer>("levelLayer");
  shopLayer_ = app_->find<ShopLayer>("shopLayer");
  shareDialog_ = app_->find<ShareDialog>("shareDialog");
  giftLayer_ = app_->find<GiftLayer>("giftLayer");
  shopTab_ = app_->find<platform::MenuItem>("btn_tool_nor.png");
  giftTab_ = app_->find<platform::MenuItem>("btn_gift_nor.png");
  // ballLayer_ is set last and only when every other lookup worked, so started() can test this one
  // pointer for all of them.
  if (levelLayer_ && shopLayer_ && shareDialog_ && giftLayer_ && shopTab_ && giftTab_) ballLayer_ = ballLayer;
}

HeadlessGame::~HeadlessGame() = default;

void HeadlessGame::frame() {
  if (beforeFrame_) beforeFrame_();
  app_->step(kFrameSeconds);
  ++elapsedTenths_;
  // Integer division gives whole seconds: after 25 frames the clock shows startTime_ + 2, and the
  // 5 tenths left over stay in the count.
  app_->clock.now = startTime_ + elapsedTenths_ / kFramesPerSecond;
}

void HeadlessGame::play(int frames) {
  for (int i = 0; i < frames; ++i) frame();
}

void HeadlessGame::closeFor(std::int64_t seconds) {
  app_->enterBackground();
  // The clock jumps while the game is in the background, so the later time is already there when
  // it returns. closeFor(60) adds 600 tenths.
  elapsedTenths_ += seconds * kFramesPerSecond;
  app_->clock.now = startTime_ + elapsedTenths_ / kFramesPerSecond;
  app_->enterForeground();
}

void HeadlessGame::tapPool() {
  const platform::Rect box = ballLayer_->pool()->worldBoundingBox();
  app_->touchBegin({box.midX(), box.midY()});
  app_->touchEnd({box.midX(), box.midY()});
}

bool HeadlessGame::tapNode(const std::string& name) {
  platform::Node* node = app_->find(name);
  if (!node || !node->isVisibleOnScreen()) return false;
  const platform::Rect box = node->worldBoundingBox();
  app_->touchBegin({box.midX(), box.midY()});
  app_->touchEnd({box.midX(), box.midY()});
  return true;
}

bool HeadlessGame::shopTabEnabled() const { return shopTab_->isEnabled(); }

bool HeadlessGame::giftTabEnabled() const { return giftTab_->isEnabled(); }
