#include "production/GameLayer.h"

#include "levels/LevelLayer.h"
#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"
#include "platform/widgets/Button.h"
#include "production/BallLayer.h"
#include "state/GameData.h"

std::unique_ptr<GameLayer> GameLayer::create() { return platform::makeNode<GameLayer>(); }

bool GameLayer::init() {
  if (!Layer::init()) return false;
  platform::Stage& stage = platform::Stage::current();
  visibleOrigin_ = stage.visibleOrigin();
  visibleSize_ = stage.visibleSize();

  auto ballLayer = BallLayer::create();
  auto levelLayer = LevelLayer::create();
  if (!ballLayer || !levelLayer) return false;
  ballLayer->setGame({[this](bool shown) { showError(shown); }, [this] { updateTab(); }, [this] { unlockDrawer(); },
                      [this] { showTut8(); }});
  levelLayer->setGame({[this] { showTut8(); }});
  ballLayer_ = addChild(std::move(ballLayer), 0, "ballLayer");
  levelLayer_ = addChild(std::move(levelLayer), 0, "levelLayer");

  const platform::Vec2 centre = visibleOrigin_ + platform::Vec2{visibleSize_.width / 2, visibleSize_.height / 2};
  if (auto page = platform::Sprite::create("tut_page_8.png")) {
    page->setVisible(false);
    page->setPosition(centre);
    tutPage8_ = addChild(std::move(page), 0, "tut_page_8.png");
  }
  if (auto confirm = platform::Button::create("btn_tut_confirm.png", "btn_tut_confirm_pre.png")) {
    confirm->setScale(0.6f);
    confirm->setPosition(centre + platform::Vec2{0, -65});
    confirm->setVisible(false);
    confirm->addClickEventListener([this](platform::Widget*) { confirmTutorial(); });
    tutConfirmButton_ = addChild(std::move(confirm), 0, "gameTutConfirmButton");
  }

  const int step = platform::services().store().getInteger(GameData::KEY_TUTORIAL_STEP);
  if (step == 13) showTut8();
  if (step == 14) showTut9();
  return true;
}

void GameLayer::showError(bool shown) {
  if (world_.showError) world_.showError(shown);
}

void GameLayer::updateTab() {
  if (world_.updateTab) world_.updateTab();
}

void GameLayer::unlockDrawer() { levelLayer_->unlockDrawer(); }

void GameLayer::update_all_level_row() { levelLayer_->update_all_level_row(); }

void GameLayer::showTut8() {
  if (tutPage8_) tutPage8_->setVisible(true);
  if (tutConfirmButton_) tutConfirmButton_->setVisible(true);
}

void GameLayer::showTut9() {
  platform::services().store().setInteger(GameData::KEY_TUTORIAL_STEP, 15);
  if (tutConfirmButton_) tutConfirmButton_->setVisible(false);
}

void GameLayer::confirmTutorial() {
  if (!tutConfirmButton_ || !tutConfirmButton_->isVisible()) return;
  platform::KeyValueStore& store = platform::services().store();
  const int old = store.getInteger(GameData::KEY_TUTORIAL_STEP);
  store.setInteger(GameData::KEY_TUTORIAL_STEP, old + 1);
  tutConfirmButton_->setVisible(false);
  if (old != 13) return;
  if (tutPage8_) tutPage8_->setVisible(false);
  updateTab();
  store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
}
