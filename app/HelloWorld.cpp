#include "app/HelloWorld.h"

#include "gifts/GiftLayer.h"
#include "production/GameLayer.h"
#include "shop/ShopLayer.h"
#include "social/InfoLayer.h"
#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"
#include "platform/services/Audio.h"
#include "platform/services/Services.h"
#include "state/GameData.h"

namespace {

// Loaded ahead so the first alarm or purchase plays without a pause.
constexpr const char* kPreloadedEffects[] = {
    "Audio/broken_mach_2.wav", "Audio/broken_mach_3.wav",     "Audio/broken_mach_4.wav",
    "Audio/buy_fail.wav",      "Audio/buy_success.wav",       "Audio/icecream_produce.wav",
    "Audio/broken_mach_1.wav", "Audio/menu_change.wav",       "Audio/new_level.wav",
};

}  // namespace

HelloWorld::~HelloWorld() = default;

std::unique_ptr<platform::Scene> HelloWorld::createScene() { return platform::Scene::holding(create()); }

std::unique_ptr<HelloWorld> HelloWorld::create() { return platform::makeNode<HelloWorld>(); }

bool HelloWorld::init() {
  if (!Layer::init()) return false;
  GameData::FB_AGENT = &platform::services().facebook();

  platform::Stage& stage = platform::Stage::current();
  const platform::Size visibleSize = stage.visibleSize();
  const platform::Vec2 centre = stage.visibleCentre();

  platform::Audio& audio = platform::services().audio();
  audio.playBackgroundMusic("Audio/background.wav", true);
  for (const char* effect : kPreloadedEffects) audio.preloadEffect(effect);

  if (auto background = platform::Sprite::create("main_background.png")) {
    background->setScaleX(visibleSize.width / background->contentSize().width);
    background->setScaleY(visibleSize.height / background->contentSize().height);
    background->setPosition(centre);
    addChild(std::move(background), 0, "main_background");
  }

  auto gameLayer = GameLayer::create();
  auto giftLayer = GiftLayer::create();
  if (gameLayer) {
    gameLayer->setWorld({[this](bool shown) { showError(shown); }, [this] { updateTab(); }});
    gameLayer_ = addChild(std::move(gameLayer), 0, "gameLayer");
  }
  // Made in the game's order, added in drawing order; only the production screen shows at start.
  if (auto shop = ShopLayer::create()) {
    shop->setVisible(false);
    shopLayer_ = addChild(std::move(shop), 0, "shopLayer");
  }
  if (auto infoLayer = InfoLayer::create()) {
    infoLayer->setVisible(false);
    infoLayer_ = addChild(std::move(infoLayer), 0, "infoLayer");
  }
  if (giftLayer) {
    giftLayer->setVisible(false);
    giftLayer_ = addChild(std::move(giftLayer), 0, "giftLayer");
  }
  return true;
}

// The tab bar is not part of the game yet; until it is, there is nothing to tell.
void HelloWorld::showError(bool) {}

void HelloWorld::updateTab() {}
