#include "levels/LevelLayer.h"

#include "levels/LevelRowLayer.h"
#include "platform/core/Actions.h"
#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"
#include "platform/core/Touch.h"
#include "platform/services/Audio.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MenuItem.h"
#include "state/StoredLevel.h"
#include "state/TutorialStep.h"
#include "ui/LevelUpDialog.h"
#include "ui/TutorialConfirmButton.h"

using platform::Vec2;

namespace {

constexpr float kListHeight = 300;
constexpr float kRowHeight = 60;
constexpr float kSettleSeconds = 0.3f;
// The handle's touch area reaches this far past its left and bottom edges.
constexpr float kHandleMargin = 5;
// The level-up dialog's and the drawer tutorial page's drawing order, above the drawer's furniture.
constexpr int kDialogZ = 2;
constexpr int kTutorialPageZ = 2;

platform::KeyValueStore& store() { return platform::services().store(); }
int tutorialStep() { return store().getInteger(GameData::KEY_TUTORIAL_STEP); }

}  // namespace

std::unique_ptr<LevelLayer> LevelLayer::create() { return platform::makeNode<LevelLayer>(); }

LevelLayer::~LevelLayer() = default;

bool LevelLayer::init() {
  if (!Layer::init()) return false;
  // The drawer's log lines are the game's own, kept word for word.
  platform::debugLog("init level layer");
  const platform::Stage& stage = platform::Stage::current();
  visibleOrigin_ = stage.visibleOrigin();
  visibleSize_ = stage.visibleSize();
  const platform::Size window = stage.view() ? stage.view()->frameSize() : platform::Size{};
  platform::debugLog("origin: %0.2f,%0.2f VSize: %0.2fx%0.2f WSize: %0.2fx%0.2f", visibleOrigin_.x, visibleOrigin_.y,
                     visibleSize_.width, visibleSize_.height, window.width, window.height);

  if (!buildPanel() || !buildRows()) return false;
  listenForDrags();

  auto dialog = LevelUpDialog::create();
  if (!dialog) return false;
  // A child of the drawer beside the list, so it slides with it. Placed from the
  // layout area, the open drawer shows it centred (5 points right) on every screen.
  const platform::Vec2 layoutOrigin = stage.layoutRect().origin;
  dialog->setPosition(levelList_->contentSize().width + layoutOrigin.x, layoutOrigin.y);
  dialog->setVisible(false);
  // Above the drawer's furniture (its handle, background and list); the drawer's tutorial page stands above it.
  levelUpDialog_ = addChild(std::move(dialog), kDialogZ, "levelUpDialog");

  if (!buildTutorial()) return false;
  drawerHandle_->setEnabled(tutorialStep() > TutorialStep::DRAWER_HINT_PAGE);
  return true;
}

bool LevelLayer::buildPanel() {
  const float ox = visibleOrigin_.x;
  const float oy = visibleOrigin_.y;
  auto handle = platform::MenuItem::createWithFrames("btn_drawer_nor.png", "btn_drawer_pre.png", "btn_drawer_dis.png");
  auto background = platform::NineSliceSprite::createWithSpriteFrameName("game_level_bg.png");
  auto list = platform::ListView::create();
  if (!handle || !background || !list) return false;

  // The handle touches the right edge, centred vertically; it is not in a
  // menu, since the drawer's own listener handles its touches.
  const platform::Size handleSize = handle->contentSize();
  handle->setPosition(ox + visibleSize_.width - handleSize.width / 2, oy + visibleSize_.height / 2);
  drawerHandle_ = addChild(std::move(handle), 0, "drawerHandle");

  // The list starts 10 beyond the right edge, its centre 30 above the middle.
  list->setContentSize({visibleSize_.width - handleSize.width - 20, kListHeight});
  list->setItemsMargin(1);
  list->setPosition(ox + visibleSize_.width + 10, oy + visibleSize_.height / 2 - kListHeight / 2 + 30);

  // The background frames the list with a border of 10.
  background->setContentSize({visibleSize_.width - handleSize.width, kListHeight + 20});
  background->setAnchorPoint({0, 0});
  background->setPosition(list->position() - Vec2{10, 10});
  addChild(std::move(background), 0, "drawerBackground");
  levelList_ = addChild(std::move(list), 0, "levelList");
  return true;
}

bool LevelLayer::buildRows() {
  const float width = levelList_->contentSize().width;
  for (int index = 0; index < GameData::FLAVOUR_COUNT; ++index) {
    auto item = platform::Layout::create();
    item->setName("LevelRow");
    item->setContentSize({width, kRowHeight});
    levelList_->pushBackCustomItem(std::move(item));
  }
  for (int index = 0; index < GameData::FLAVOUR_COUNT; ++index) {
    platform::Widget& item = *levelList_->itemAt(static_cast<std::size_t>(index));
    auto row = LevelRowLayer::create(index, item, width);
    if (!row) return false;
    row->setOpenNextLevelCallback([this](int rowIndex) { showNextRow(rowIndex); });
    row->setShowDialogCallback(
        [this](LevelRowLayer* sender, int rowIndex, const std::string& cost) { showLevelUpDialog(sender, rowIndex, cost); });
    row->setContentSize(item.contentSize());
    rows_[static_cast<std::size_t>(index)] = item.addChild(std::move(row));
  }
  return true;
}

bool LevelLayer::buildTutorial() {
  const float ox = visibleOrigin_.x;
  const float oy = visibleOrigin_.y;
  auto hand = platform::Sprite::createWithSpriteFrameName("tut_hand.png");
  auto page = platform::Sprite::create("tut_page_3.png");
  // Page and button lie in the panel's area, seen once the drawer is open.
  const platform::Vec2 panelCentre{ox + visibleSize_.width * 3 / 2, oy + visibleSize_.height / 2};
  auto confirm = makeTutorialConfirmButton(panelCentre + Vec2{0, -65}, [this] { confirmTutorial(); });
  if (!hand || !page || !confirm) return false;

  // The hand's tip points at the top row's level-up button.
  const Vec2 list = levelList_->position();
  const platform::Size listSize = levelList_->contentSize();
  hand->setAnchorPoint({0.5f, 1});
  hand->setVisible(false);
  hand->setPosition(list.x + listSize.width - 20, list.y + listSize.height - 24);
  tutHand_ = addChild(std::move(hand), 1, "drawerHand");

  page->setVisible(false);
  page->setPosition(panelCentre);
  confirm->setVisible(false);
  tutPage_ = addChild(std::move(page), kTutorialPageZ, "tut_page_3.png");
  tutConfirmButton_ = addChild(std::move(confirm), kTutorialPageZ, "drawerTutConfirmButton");
  return true;
}

void LevelLayer::update_all_level_row() {
  for (LevelRowLayer* each : rows_) each->update_lv_display();
}

void LevelLayer::unlockDrawer() { drawerHandle_->setEnabled(true); }

void LevelLayer::confirmTutorial() {
  if (!tutConfirmButton_->isVisible()) return;
  const int step = tutorialStep();
  store().setInteger(GameData::KEY_TUTORIAL_STEP, step + 1);
  tutConfirmButton_->setVisible(false);
  // Kept word for word, dots and all: the game's log format.
  platform::debugLog("level layer...............tut step: %d", step);
  if (step != TutorialStep::DRAWER_PAGE) return;
  tutPage_->setVisible(false);
  tutHand_->setVisible(true);
}

void LevelLayer::showLevelUpDialog(LevelRowLayer* sender, int rowIndex, const std::string& cost) {
  // Nothing is for sale before the tutorial has shown the drawer.
  if (tutorialStep() < TutorialStep::FIRST_PURCHASE) return;
  tutHand_->setVisible(false);
  levelUpDialog_->setRowId(rowIndex, cost, GameData::LEVEL_DESC.at(static_cast<std::size_t>(rowIndex)));
  // The dialog answers the row that filled it last.
  levelUpDialog_->setLevelUpDialogCallback(
      [sender](int action, int rowId, const std::string& price) { sender->dialogCallback(action, rowId, price); });
  levelUpDialog_->setVisible(true);
}

void LevelLayer::showNextRow(int rowIndex) {
  const int level = readFlavourLevel(store(), rowIndex);
  const int step = tutorialStep();
  if (level == 1 && rowIndex + 1 < GameData::FLAVOUR_COUNT) {
    row(rowIndex + 1)->update_lv_display();
    platform::services().audio().playEffect("Audio/new_level.wav", false, 1, 0, 1);
  }
  if (step == TutorialStep::FIRST_PURCHASE) {
    tutHand_->setVisible(false);
    slideTo(0);
    store().setInteger(GameData::KEY_TUTORIAL_STEP, TutorialStep::FIRST_PURCHASE_DONE);
    levelUpDialog_->setVisible(false);
  }
  if (step == TutorialStep::SECOND_FLAVOUR && readFlavourLevel(store(), 1) > 0) {
    store().setInteger(GameData::KEY_TUTORIAL_STEP, TutorialStep::LAST_PAGE);
    if (game_.showTut8) game_.showTut8();
  }
}

void LevelLayer::listenForDrags() {
  auto listener = std::make_unique<platform::TouchListener>();
  // Not swallowed: the list and the factory below still see the touch.
  listener->onTouchBegan = [this](platform::Touch& touch, platform::TouchEvent& event) { return touchBegan(touch, event); };
  listener->onTouchMoved = [this](platform::Touch& touch, platform::TouchEvent& event) { touchMoved(touch, event); };
  listener->onTouchEnded = [this](platform::Touch& touch, platform::TouchEvent& event) { touchEnded(touch, event); };
  listener->onTouchCancelled = listener->onTouchEnded;
  addTouchListener(std::move(listener));
}

bool LevelLayer::touchBegan(platform::Touch& touch, platform::TouchEvent&) {
  if (!isVisible() || !parent() || !parent()->isVisible()) return false;
  const platform::Vec2 handle = drawerHandle_->position();
  const platform::Size size = drawerHandle_->contentSize();
  // The area ends exactly at the handle's right and top edges.
  const platform::Rect area{{handle.x - size.width / 2 - kHandleMargin, handle.y - size.height / 2 - kHandleMargin},
                            {size.width + kHandleMargin, size.height + kHandleMargin}};
  if (!area.containsPoint(convertToNodeSpace(touch.location()))) return false;
  const int step = platform::services().store().getInteger(GameData::KEY_TUTORIAL_STEP);
  if (step <= TutorialStep::DRAWER_HINT_PAGE) return false;

  if (step == TutorialStep::DRAWER_PAGE) {
    drawerHandle_->setEnabled(true);
    tutPage_->setVisible(true);
    tutConfirmButton_->setVisible(true);
  }
  if (step == TutorialStep::FIRST_PURCHASE) tutHand_->setVisible(true);
  // The handle on the right half means the drawer is closed and is to open.
  course_.start(touch.location().x - visibleOrigin_.x > visibleSize_.width / 2);
  return true;
}

void LevelLayer::touchMoved(platform::Touch& touch, platform::TouchEvent&) {
  float dx = touch.location().x - touch.previousLocation().x;
  const float listWidth = levelList_->contentSize().width;
  const platform::Vec2 at = position();
  // Never further left than the list's width while dragging; no limit to the right.
  if (at.x + dx < -listWidth) dx = -(at.x + listWidth);
  setPosition(at.x + dx, at.y);
  course_.follow(dx);
}

void LevelLayer::touchEnded(platform::Touch&, platform::TouchEvent&) {
  stopAllActions();
  // "gotoLeft" and "gotoRight" are the game's own log lines.
  if (course_.finish()) {
    platform::debugLog("gotoLeft");
    slideTo(openX());
  } else {
    platform::debugLog("gotoRight");
    slideTo(0);
  }
}

float LevelLayer::openX() const { return -levelList_->contentSize().width - 20; }

void LevelLayer::slideTo(float x) {
  // Only across: the drawer keeps the height its owner gave it, since its
  // children already include the visible origin.
  runAction(platform::moveTo(kSettleSeconds, {x, position().y}));
}
