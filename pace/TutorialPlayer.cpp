#include "pace/TutorialPlayer.h"

#include "pace/GameCommands.h"
#include "pace/HeadlessGame.h"
#include "state/GameData.h"
#include "state/TutorialStep.h"

namespace {

// A new player's taps a second while the first page asks for fifteen balls.
constexpr int kLessonTapsPerSecond = 5;
// The chimney's repair kind for the commands.
constexpr int kChimney = 1;

}  // namespace

bool TutorialPlayer::act() {
  const int step = game_.store().getInteger(GameData::KEY_TUTORIAL_STEP);
  switch (step) {
    case TutorialStep::FIRST_PAGE:
    case TutorialStep::DRAWER_HINT_PAGE:
    case TutorialStep::FAULT_HINT_PAGE:
    case TutorialStep::CHIMNEY_PAGE:
    case TutorialStep::REPAIRED_PAGE:
    case TutorialStep::REWARD_PAGE:
      game_.tapNode("tutConfirmButton");
      break;
    case TutorialStep::TAP_FIFTEEN_BALLS:
      for (int i = 0; i < kLessonTapsPerSecond; ++i) game_.tapPool();
      break;
    case TutorialStep::DRAWER_PAGE:
      // The handle opens the drawer with its page; the page's confirm shows the hand.
      if (!game_.tapNode("drawerTutConfirmButton")) game_.tapNode("drawerHandle");
      break;
    case TutorialStep::REPAIR_CHIMNEY:
      commands_.repair(kChimney);
      break;
    case TutorialStep::LAST_PAGE:
      game_.tapNode("gameTutConfirmButton");
      break;
    default:
      break;
  }
  return step < TutorialStep::DONE;
}
