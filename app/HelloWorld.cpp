/*
 * Builds the main scene: createScene wraps one new layer, whose init starts the music, preloads
 * the effects, stretches the background and then makes the screens. The layer keeps a raw pointer
 * to each screen it adds as a child, and tests it before use because a screen may have failed to
 * build. Switching is left to the tab bar, which is handed each screen's node, refresh function
 * and dialogs. In the other direction, the production screen calls two functions that this layer
 * forwards to the tab bar.
 */
#include "app/HelloWorld.h"

#include "app/TabBarLayer.h"
#include "gifts/GiftBallDialog.h"
#include "gifts/GiftDialog.h"
#include "gifts/GiftLayer.h"
#include "gifts/NoGiftDialog.h"
#include "levels/LevelLayer.h"
#include "production/GameLayer.h"
#include "shop/ShopLayer.h"
#include "social/InfoLayer.h"
#include "social/ShareDialog.h"
#include "ui/CantLevelUpDialog.h"
#include "ui/LevelUpDialog.h"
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
  // Set before createScreens, so the screens already find the agent in place while they are being
  // built.
  GameData::FB_AGENT = &platform::services().facebook();

  platform::Stage& stage = platform::Stage::current();
  const platform::Size visibleSize = stage.visibleSize();
  const platform::Vec2 centre = stage.visibleCentre();

  platform::Audio& audio = platform::services().audio();
  audio.playBackgroundMusic("Audio/background.wav", true);
  for (const char* effect : kPreloadedEffects) audio.preloadEffect(effect);

  if (auto background = platform::Sprite::create("main_background.png")) {
    // Each axis is scaled on its own, so the picture covers the visible area exactly and its
    // proportions may change: 320 points wide in a 360-point area gives a factor of 1.125. Without
    // the picture, init still succeeds.
    background->setScaleX(visibleSize.width / background->contentSize().width);
    background->setScaleY(visibleSize.height / background->contentSize().height);
    background->setPosition(centre);
    addChild(std::move(background), 0, "main_background");
  }

  createScreens();
  return true;
}

void HelloWorld::createScreens() {
  auto gameLayer = GameLayer::create();
  auto tabBar = TabBarLayer::create();
  auto giftLayer = GiftLayer::create();
  auto shopLayer = ShopLayer::create();
  auto infoLayer = InfoLayer::create();
  // Both functions look up tabBar_ when they are called, not now. It is still null here, so a call
  // that comes before the bar is added does nothing.
  if (gameLayer) gameLayer->setWorld({[this](bool shown) { showError(shown); }, [this] { updateTab(); }});
  if (giftLayer) giftLayer->setVisible(false);
  if (shopLayer) shopLayer->setVisible(false);
  if (infoLayer) infoLayer->setVisible(false);
  // Made in the game's order, added in drawing order: only the production screen shows at start,
  // and the tab bar, added last, draws over every screen.
  gameLayer_ = addChild(std::move(gameLayer), 0, "gameLayer");
  shopLayer_ = addChild(std::move(shopLayer), 0, "shopLayer");
  infoLayer_ = addChild(std::move(infoLayer), 0, "infoLayer");
  giftLayer_ = addChild(std::move(giftLayer), 0, "giftLayer");
  tabBar_ = addChild(std::move(tabBar), 0, "tabBar");
  // With no bar there is nothing to connect: the production screen stays the visible one.
  if (!tabBar_) return;
  TabBarLayer::Screens screens;
  if (gameLayer_) {
    LevelLayer* drawer = gameLayer_->levelLayer();
    // The lambda copies the layer's pointer, so it is valid only while that layer lives. A null
    // dialog may stay in the list, since the tab bar skips it.
    screens.game = {gameLayer_, [game = gameLayer_] { game->update_all_level_row(); },
                    {drawer ? drawer->levelUpDialog() : nullptr}};
  }
  if (shopLayer_) {
    screens.shop = {shopLayer_, [shop = shopLayer_] { shop->updateToolDisplay(); },
                    {shopLayer_->levelUpDialog(), shopLayer_->cantLevelUpDialog(), shopLayer_->shareDialog()}};
  }
  if (infoLayer_) screens.info = {infoLayer_, [info = infoLayer_] { info->update_disp(); }, {}};
  // The calendar keeps itself up to date from its server replies.
  if (giftLayer_) {
    screens.gift = {giftLayer_, {}, {giftLayer_->giftDialog(), giftLayer_->noGiftDialog(), giftLayer_->giftBallDialog()}};
  }
  // The bar's own init ran updateTab with no screens, which left tool, info and gift disabled.
  // setScene runs it again with these nodes; a screen that is missing here keeps its tab disabled.
  tabBar_->setScene(std::move(screens));
}

void HelloWorld::showError(bool shown) {
  if (tabBar_) tabBar_->showError(shown);
}

void HelloWorld::updateTab() {
  if (tabBar_) tabBar_->updateTab();
}
