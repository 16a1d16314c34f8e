/*
 * Shows the factory's tutorial drawings and moves the stored tutorial step on. build creates the
 * sprites hidden, then reveals what the stored step calls for; later, frame checks, the end of the
 * tap lesson and repair attempts reveal a page with the confirm button. A click on that button
 * hides both, saves the next step and triggers what it brings. The layer owns the nodes; the plain
 * pointers kept here stay null where a drawing failed to load.
 */
#include "production/FactoryTutorial.h"

#include "platform/core/Sprite.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"
#include "platform/widgets/Button.h"
#include "state/GameData.h"
#include "state/PostCommand.h"
#include "state/StateChange.h"
#include "state/StoredLevel.h"
#include "state/TutorialReward.h"
#include "state/TutorialStep.h"
#include "ui/TutorialConfirmButton.h"

namespace {

constexpr int kDrawingZ = 2;
constexpr float kConfirmBelowCentre = 65;

// A row's position in kPages is also its slot in pages_, so both arrays must keep the same length
// and order.
struct PageOfStep {
  int step;
  const char* file;
};
// The factory's pages in drawing order; the hand is added after the third.
constexpr std::array<PageOfStep, 6> kPages{{{TutorialStep::FIRST_PAGE, "tut_page_1.png"},
                                            {TutorialStep::DRAWER_HINT_PAGE, "tut_page_2.png"},
                                            {TutorialStep::FAULT_HINT_PAGE, "tut_page_4.png"},
                                            {TutorialStep::CHIMNEY_PAGE, "tut_page_5.png"},
                                            {TutorialStep::REPAIRED_PAGE, "tut_page_6.png"},
                                            {TutorialStep::REWARD_PAGE, "tut_page_7.png"}}};
constexpr std::size_t kPagesBeforeHand = 3;

void call(const std::function<void()>& callable) {
  if (callable) callable();
}

}  // namespace

void FactoryTutorial::build(platform::Node& layer, platform::Vec2 centre, platform::Vec2 handAt) {
  // The click handler captures this, so the tutorial must outlive the button it hands to layer.
  auto confirmButton = makeTutorialConfirmButton(centre + platform::Vec2{0, -kConfirmBelowCentre}, [this] { confirm(); });
  for (std::size_t index = 0; index < kPages.size(); ++index) {
    if (index == kPagesBeforeHand) {
      if (auto hand = platform::Sprite::createWithSpriteFrameName("tut_hand.png")) {
        hand->setAnchorPoint({0.5f, 1});
        hand->setVisible(false);
        hand->setPosition(handAt);
        hand_ = layer.addChild(std::move(hand), kDrawingZ, "tutHand");
      }
    }
    auto page = platform::Sprite::create(kPages[index].file);
    // A missing drawing leaves a null slot in pages_, and the later pages keep their indices.
    if (!page) continue;
    page->setVisible(false);
    page->setPosition(centre);
    pages_[index] = layer.addChild(std::move(page), kDrawingZ, kPages[index].file);
  }
  // Taken before the move below empties confirmButton; showStoredStep needs the pointer to set the
  // button's visibility.
  confirmButton_ = confirmButton.get();
  showStoredStep(platform::services().store().getInteger(GameData::KEY_TUTORIAL_STEP));
  if (confirmButton) layer.addChild(std::move(confirmButton), kDrawingZ, "tutConfirmButton");
}

// A step that has no page hides the confirm button, so no click can advance it.
void FactoryTutorial::showStoredStep(int step) {
  bool pageShown = false;
  for (std::size_t index = 0; index < kPages.size(); ++index) {
    if (kPages[index].step != step) continue;
    showPageOfStep(step, true);
    pageShown = true;
  }
  if (step == TutorialStep::REPAIR_CHIMNEY && hand_) hand_->setVisible(true);
  showConfirm(pageShown);
}

void FactoryTutorial::showPageOfStep(int step, bool shown) {
  for (std::size_t index = 0; index < kPages.size(); ++index) {
    if (kPages[index].step == step && pages_[index]) pages_[index]->setVisible(shown);
  }
}

void FactoryTutorial::showConfirm(bool shown) {
  if (confirmButton_) confirmButton_->setVisible(shown);
}

// At most one move is made per call: step is the caller's value, so the step stored by the first
// branch is not acted on here.
void FactoryTutorial::runFrameTransitions(int step) {
  platform::KeyValueStore& store = platform::services().store();
  if (step == TutorialStep::FIRST_PURCHASE_DONE) {
    showPageOfStep(TutorialStep::FAULT_HINT_PAGE, true);
    showConfirm(true);
    store.setInteger(GameData::KEY_TUTORIAL_STEP, TutorialStep::FAULT_HINT_PAGE);
  } else if (step == TutorialStep::FORCED_FAULT) {
    // The forced fault and the step after it are one change, so a restart never breaks the chimney twice.
    const StateChange change;
    showPageOfStep(TutorialStep::CHIMNEY_PAGE, true);
    showConfirm(true);
    call(calls_.startChimneyFault);
    store.setInteger(GameData::KEY_TUTORIAL_STEP, TutorialStep::CHIMNEY_PAGE);
  }
}

// Leaves the step alone: ProductionEngine::increaseCount stores DRAWER_HINT_PAGE before it calls
// its lesson-done callback, and confirm reads the stored step to find the page to hide.
void FactoryTutorial::showTapLessonDone() {
  showPageOfStep(TutorialStep::DRAWER_HINT_PAGE, true);
  showConfirm(true);
}

bool FactoryTutorial::letChimneyRepair(int step) {
  // The tutorial keeps the chimney broken until its lesson reaches the repair.
  if (step < TutorialStep::REPAIR_CHIMNEY) return false;
  if (step == TutorialStep::REPAIR_CHIMNEY) {
    if (hand_) hand_->setVisible(false);
    showPageOfStep(TutorialStep::REPAIRED_PAGE, true);
    showConfirm(true);
    platform::services().store().setInteger(GameData::KEY_TUTORIAL_STEP, TutorialStep::REPAIRED_PAGE);
  }
  return true;
}

void FactoryTutorial::showHandWhileChimneyBroken(int step, bool chimneyBroken) {
  if (step == TutorialStep::REPAIR_CHIMNEY && chimneyBroken && hand_) hand_->setVisible(true);
}

void FactoryTutorial::confirm() {
  if (!confirmButton_ || !confirmButton_->isVisible()) return;
  // The next step is saved together with the reward it brings.
  const StateChange change;
  platform::KeyValueStore& store = change.store();
  // Kept because the store moves on at once, while the checks below concern the page just
  // confirmed.
  const int old = store.getInteger(GameData::KEY_TUTORIAL_STEP);
  store.setInteger(GameData::KEY_TUTORIAL_STEP, old + 1);
  showConfirm(false);
  showPageOfStep(old, false);
  if (old == TutorialStep::DRAWER_HINT_PAGE) call(calls_.unlockDrawer);
  // The store already holds old + 1, which must equal REWARD_PAGE for the next click to hide this
  // page and reach the reward.
  if (old == TutorialStep::REPAIRED_PAGE) {
    call(calls_.updateTab);
    showPageOfStep(TutorialStep::REWARD_PAGE, true);
    showConfirm(true);
  }
  if (old != TutorialStep::REWARD_PAGE) return;
  postCommand(TutorialReward{});
  // A level above 0 replaces the old + 1 saved above with LAST_PAGE, so the last page follows at
  // once; at 0, old + 1 stays stored.
  if (readFlavourLevel(store, 1) > 0) {
    store.setInteger(GameData::KEY_TUTORIAL_STEP, TutorialStep::LAST_PAGE);
    call(calls_.showTut8);
  }
}
