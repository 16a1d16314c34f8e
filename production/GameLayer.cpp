/*
 * Builds the production screen and carries messages between its parts. init creates the factory
 * and drawer layers, gives them callbacks into this object and restores the last tutorial page
 * from the stored step. Fault and tab messages go out through the World callables, while an unlock
 * goes to the drawer layer.
 */
#include "production/GameLayer.h"

#include "levels/LevelLayer.h"
#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"
#include "platform/widgets/Button.h"
#include "production/BallLayer.h"
#include "state/GameData.h"
#include "state/TutorialStep.h"
#include "ui/TutorialConfirmButton.h"

std::unique_ptr<GameLayer> GameLayer::create() { return platform::makeNode<GameLayer>(); }

bool GameLayer::init() {
  if (!Layer::init()) return false;
  const platform::Stage& stage = platform::Stage::current();
  visibleOrigin_ = stage.visibleOrigin();
  visibleSize_ = stage.visibleSize();

  auto ballLayer = BallLayer::create();
  auto levelLayer = LevelLayer::create();
  // Both layers are required because the forwarding methods use their pointers unchecked; a
  // missing tutorial page or confirm button is tolerated and stays null.
  if (!ballLayer || !levelLayer) return false;
  // The callbacks are wired early, but unlockDrawer needs levelLayer_, which stays null until the
  // drawer layer is added below.
  ballLayer->setGame({[this](bool shown) { showError(shown); }, [this] { updateTab(); }, [this] { unlockDrawer(); },
                      [this] { showTut8(); }});
  levelLayer->setGame({[this] { showTut8(); }});
  ballLayer_ = addChild(std::move(ballLayer), 0, "ballLayer");
  levelLayer_ = addChild(std::move(levelLayer), 0, "levelLayer");
  // The factory's tutorial pages stand above the drawer and its handle.
  ballLayer_->placeTutorial(*addChild(platform::Layer::create(), 0, "factoryTutorial"));

  const platform::Vec2 centre = stage.visibleCentre();
  if (auto page = platform::Sprite::create("tut_page_8.png")) {
    page->setVisible(false);
    page->setPosition(centre);
    tutPage8_ = addChild(std::move(page), 0, "tut_page_8.png");
  }
  if (auto confirm = makeTutorialConfirmButton(centre + platform::Vec2{0, -65}, [this] { confirmTutorial(); })) {
    confirm->setVisible(false);
    tutConfirmButton_ = addChild(std::move(confirm), 0, "gameTutConfirmButton");
  }

  const int step = platform::services().store().getInteger(GameData::KEY_TUTORIAL_STEP);
  // After a restart the last page comes back if it was not confirmed; a step saved as confirmed is
  // finished as DONE without showing the page.
  if (step == TutorialStep::LAST_PAGE) showTut8();
  if (step == TutorialStep::LAST_PAGE_CONFIRMED) showTut9();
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

// Does not write the step: FactoryTutorial::confirm stores LAST_PAGE before asking for this page,
// and confirmTutorial relies on finding it there.
void GameLayer::showTut8() {
  if (tutPage8_) tutPage8_->setVisible(true);
  if (tutConfirmButton_) tutConfirmButton_->setVisible(true);
}

void GameLayer::showTut9() {
  platform::services().store().setInteger(GameData::KEY_TUTORIAL_STEP, TutorialStep::DONE);
  if (tutConfirmButton_) tutConfirmButton_->setVisible(false);
}

void GameLayer::confirmTutorial() {
  if (!tutConfirmButton_ || !tutConfirmButton_->isVisible()) return;
  platform::KeyValueStore& store = platform::services().store();
  const int old = store.getInteger(GameData::KEY_TUTORIAL_STEP);
  store.setInteger(GameData::KEY_TUTORIAL_STEP, old + 1);
  tutConfirmButton_->setVisible(false);
  if (old != TutorialStep::LAST_PAGE) return;
  if (tutPage8_) tutPage8_->setVisible(false);
  // Runs while the store still holds old + 1; DONE is written only afterwards.
  updateTab();
  store.setInteger(GameData::KEY_TUTORIAL_STEP, TutorialStep::DONE);
}
