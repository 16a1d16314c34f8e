// The factory's tutorial pages and their confirm button.
#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"
#include "platform/widgets/Button.h"
#include "production/BallLayer.h"
#include "production/FaultKind.h"
#include "state/GameData.h"
#include "state/StateChange.h"
#include "state/StoredNumber.h"

namespace {
// The reward for reaching the end of the repair lesson: 200 balls.
constexpr int kTutorialRewardHundredths = 20000;
}  // namespace

void BallLayer::runTutorialTransitionsOfFrame(int step) {
  platform::KeyValueStore& store = platform::services().store();
  if (step == 5) {
    showPage(kPage4, true);
    if (tutConfirmButton_) tutConfirmButton_->setVisible(true);
    store.setInteger(GameData::KEY_TUTORIAL_STEP, 6);
  } else if (step == 7) {
    // The forced fault and the step after it are one change, so a restart never breaks the chimney twice.
    const StateChange change;
    showPage(kPage5, true);
    if (tutConfirmButton_) tutConfirmButton_->setVisible(true);
    const FaultKind& chimney = kFaultKinds[kChimney];
    saveError(chimney.flagKey, chimney.toolKey, chimney.sound, true);
    store.setInteger(GameData::KEY_TUTORIAL_STEP, 8);
  }
}

void BallLayer::confirmTutorial() {
  if (!tutConfirmButton_ || !tutConfirmButton_->isVisible()) return;
  // The next step is saved together with the reward it brings.
  const StateChange change;
  platform::KeyValueStore& store = change.store();
  const int old = store.getInteger(GameData::KEY_TUTORIAL_STEP);
  store.setInteger(GameData::KEY_TUTORIAL_STEP, old + 1);
  tutConfirmButton_->setVisible(false);
  switch (old) {
    case 0:
      showPage(kPage1, false);
      break;
    case 2:
      if (game_.unlockDrawer) game_.unlockDrawer();
      showPage(kPage2, false);
      break;
    case 6:
      showPage(kPage4, false);
      break;
    case 8:
      showPage(kPage5, false);
      break;
    case 10:
      showPage(kPage6, false);
      if (game_.updateTab) game_.updateTab();
      showPage(kPage7, true);
      tutConfirmButton_->setVisible(true);
      break;
    case 11: {
      showPage(kPage7, false);
      writeStoredNumber(store, GameData::KEY_TOTAL_BALL,
                        readStoredNumber(store, GameData::KEY_TOTAL_BALL) + kTutorialRewardHundredths);
      if (store.getInteger(GameData::rowLevelKey(1)) > 0) {
        store.setInteger(GameData::KEY_TUTORIAL_STEP, 13);
        if (game_.showTut8) game_.showTut8();
      }
      break;
    }
    default:
      break;
  }
}
