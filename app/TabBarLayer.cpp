#include "app/TabBarLayer.h"

#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"
#include "platform/services/HostBridge.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/Services.h"
#include "platform/widgets/MenuItem.h"
#include "state/GameData.h"
#include "state/TutorialStep.h"

namespace {

// Room left of the first tab and right of the last, and between two tabs.
constexpr float kMargin = 10;
constexpr float kGap = 2;
// The tabs' lower edges lie this far above the bottom of the visible area.
constexpr float kBottom = 5;
// An advertisement is asked for when the draw reaches this.
constexpr float kAdvertisementDraw = 0.8f;

}  // namespace

std::unique_ptr<TabBarLayer> TabBarLayer::create() { return platform::makeNode<TabBarLayer>(); }

TabBarLayer::~TabBarLayer() = default;

bool TabBarLayer::init() {
  if (!Layer::init()) return false;
  platform::debugLog("create bottom menu");
  platform::Stage& stage = platform::Stage::current();
  // The tabs span the layout area's width, so they keep their size on wide
  // screens, and stand on the bottom of the visible area, as a phone's do.
  left_ = stage.layoutRect().minX();
  bottom_ = stage.visibleOrigin().y;
  targetWidth_ = (stage.layoutRect().size.width - 2 * kMargin - 3 * kGap) / 4;

  tabs_[Home] = addTab(Home, "btn_home_nor.png", "btn_home_pre.png", "", &TabBarLayer::menuGameCallback);
  if (!tabs_[Home]) return false;
  platform::debugLog("targetWidth: %f contentWidth: %f", targetWidth_, tabs_[Home]->contentSize().width);
  tabs_[Tool] = addTab(Tool, "btn_tool_nor.png", "btn_tool_pre.png", "btn_tool_dis.png", &TabBarLayer::menuShopCallback);
  tabs_[Info] = addTab(Info, "btn_info_nor.png", "btn_info_pre.png", "btn_info_dis.png", &TabBarLayer::menuInfoCallback);
  tabs_[Gift] = addTab(Gift, "btn_gift_nor.png", "btn_gift_pre.png", "btn_gift_dis.png", &TabBarLayer::menuGiftCallback);
  if (!tabs_[Tool] || !tabs_[Info] || !tabs_[Gift]) return false;
  addFaultIndicator();
  addDialogGuard();
  updateTab();
  return true;
}

void TabBarLayer::addDialogGuard() {
  auto guard = platform::Node::create();
  auto listener = std::make_unique<platform::TouchListener>();
  listener->setSwallowTouches(true);
  // The tab stays where it is; as any touch outside a dialog does, the touch closes it.
  listener->onTouchBegan = [this](platform::Touch& touch, platform::TouchEvent&) {
    if (!dialogOpen() || !onATab(touch.location())) return false;
    closeDialogs();
    return true;
  };
  guard->addTouchListener(std::move(listener));
  // In front of the tabs' menus, so it is asked first.
  addChild(std::move(guard), 2, "tabDialogGuard");
}

bool TabBarLayer::onATab(platform::Vec2 point) const {
  for (const platform::MenuItem* tab : tabs_) {
    if (tab && tab->worldBoundingBox().containsPoint(point)) return true;
  }
  return false;
}

bool TabBarLayer::dialogOpen() const {
  for (const Screen* screen : screens()) {
    if (!screen->node || !screen->node->isVisible()) continue;
    for (const platform::Node* dialog : screen->dialogs) {
      if (dialog && dialog->isVisible()) return true;
    }
  }
  return false;
}

void TabBarLayer::closeDialogs() {
  for (const Screen* screen : screens()) {
    for (platform::Node* dialog : screen->dialogs) {
      if (dialog) dialog->setVisible(false);
    }
  }
}

void TabBarLayer::leave(const Screen& screen) {
  if (!screen.node) return;
  screen.node->setVisible(false);
  for (platform::Node* dialog : screen.dialogs) {
    if (dialog) dialog->setVisible(false);
  }
}

platform::MenuItem* TabBarLayer::addTab(int k, const char* normal, const char* pressed, const char* disabled,
                                        void (TabBarLayer::*action)()) {
  auto item = platform::MenuItem::createWithFrames(normal, pressed, disabled,
                                                   [this, action](platform::MenuItem*) { (this->*action)(); });
  auto menu = platform::Menu::create();
  if (!item || !menu) return nullptr;
  // Every tab is targetWidth wide, whatever the size of its picture.
  const float scale = targetWidth_ / item->contentSize().width;
  item->setScale(scale);
  item->setPosition(left_ + kMargin + targetWidth_ / 2 + static_cast<float>(k) * (targetWidth_ + kGap),
                    bottom_ + kBottom + item->contentSize().height * scale / 2);
  item->setName(normal);
  platform::MenuItem* placed = menu->addChild(std::move(item));
  menu->setPosition(0, 0);
  addChild(std::move(menu), 1);
  return placed;
}

void TabBarLayer::addFaultIndicator() {
  auto indicator = platform::Sprite::createWithSpriteFrameName("ic_tab_icon.png");
  if (!indicator) return;
  // On the home tab's top-right corner, 5 inwards on both axes.
  const platform::MenuItem& home = *tabs_[Home];
  indicator->setPosition(home.position().x + home.contentSize().width * home.scaleX() / 2 - 5,
                         home.position().y + home.contentSize().height * home.scaleY() / 2 - 5);
  faultIndicator_ = addChild(std::move(indicator), 1, "faultIndicator");
}

void TabBarLayer::setScene(Screens screens) {
  screens_ = std::move(screens);
  updateTab();
}

void TabBarLayer::updateTab() {
  const int step = platform::services().store().getInteger(GameData::KEY_TUTORIAL_STEP);
  tabs_[Tool]->setEnabled(step >= TutorialStep::LAST_PAGE && screens_.shop.node);
  tabs_[Info]->setEnabled(step >= TutorialStep::REWARD_PAGE && screens_.info.node);
  tabs_[Gift]->setEnabled(step >= TutorialStep::LAST_PAGE && screens_.gift.node);
}

void TabBarLayer::showError(bool shown) {
  if (faultIndicator_) faultIndicator_->setVisible(shown);
}

std::array<const TabBarLayer::Screen*, TabBarLayer::TabCount> TabBarLayer::screens() const {
  return {&screens_.game, &screens_.shop, &screens_.info, &screens_.gift};
}

void TabBarLayer::menuGameCallback() {
  for (const Screen* screen : screens()) {
    if (screen != &screens_.game) leave(*screen);
  }
  if (screens_.game.node) screens_.game.node->setVisible(true);
  // The flavour rows follow purchases made on the other screens.
  if (screens_.game.refresh) screens_.game.refresh();
}

void TabBarLayer::menuShopCallback() { switchTo(screens_.shop); }

void TabBarLayer::menuInfoCallback() { switchTo(screens_.info); }

void TabBarLayer::menuGiftCallback() { switchTo(screens_.gift); }

void TabBarLayer::switchTo(const Screen& shown) {
  for (const Screen* screen : screens()) {
    if (screen != &shown) leave(*screen);
  }
  // Refreshed before it shows, so what changed elsewhere (a tool used up by a fault) is already there.
  if (shown.refresh) shown.refresh();
  showGAD();
  if (shown.node) shown.node->setVisible(true);
}

void TabBarLayer::showGAD() {
  if (platform::services().random().uniform() < kAdvertisementDraw) return;
  // The host shows the advertisement on its own; nothing comes back. Dropping the handle releases the host's class.
  if (auto method = platform::services().host().findStaticMethod(GameData::HOST_ACTIVITY, "showGAD", "()V")) {
    method->callVoid();
  }
}
