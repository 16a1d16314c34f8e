// Machine faults: breaking out, prevention by repair tools, repairs, the
// automatic end, the alarms and what the factory shows meanwhile.
#include "platform/core/Actions.h"
#include "platform/core/Animation.h"
#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Random.h"
#include "platform/services/Services.h"
#include "platform/widgets/Button.h"
#include "production/BallLayer.h"
#include "production/FaultKind.h"
#include "state/GameData.h"
#include "state/StateChange.h"

namespace {

platform::KeyValueStore& store() { return platform::services().store(); }

void addOne(const char* key) { store().setInteger(key, store().getInteger(key) + 1); }

}  // namespace

// Gives 30 to 299 seconds: a draw of 0 gives 30, 269 gives 299, and 270 gives 30 again.
float BallLayer::randomDelay() const {
  return static_cast<float>(platform::services().random().nextInt() % 270 + 30);
}

// Leaves out the machine fault, which does not keep new balls from entering the pool; callers that
// mean any fault at all test KEY_MACH_ERROR beside it.
bool BallLayer::anyFatelError() const {
  return store().getBool(GameData::KEY_CH_ERROR) || store().getBool(GameData::KEY_WATER_ERROR) ||
         store().getBool(GameData::KEY_BATTERY_ERROR);
}

void BallLayer::showError(bool shown) {
  if (game_.showError) game_.showError(shown);
}

void BallLayer::issue_start() {
  const float draw = platform::services().random().uniform();
  // For an even draw from 0 to 1 the odds are 35 % machine, 32 % chimney and 33 % water; 0.5 gives
  // the chimney. The battery is not drawn here.
  const FaultKind& kind = kFaultKinds[draw < 0.35f ? kMachine : draw < 0.67f ? kChimney : kWater];
  saveError(kind.flagKey, kind.toolKey, kind.sound, true);
}

// Starts a fault or ends it. A start counts as an error even when a tool stops it: with 2 tools
// held, 1 is left, the fix count rises and the flag stays untouched. A stopped start and an end
// both draw a new delay, so the next fault waits its full time.
void BallLayer::saveError(const std::string& flagKey, const std::string& toolKey, const std::string& soundFile,
                          bool on) {
  // The fault count with the tool it used up, or with the fault's flag, is one change.
  const StateChange change;
  if (on) {
    addOne(GameData::KEY_ERROR_COUNT);
    const int tools = store().getInteger(toolKey);
    if (tools > 0) {
      // A held tool stops the fault before it starts, and is used up.
      store().setInteger(toolKey, tools - 1);
      addOne(GameData::KEY_FIX_COUNT);
      faultStartTimer_ = 0;
      faultStartDelay_ = randomDelay();
      return;
    }
  } else {
    faultStartTimer_ = 0;
    faultStartDelay_ = randomDelay();
  }
  // Written before the sound is chosen, because the tests below read the flags back from the
  // store.
  store().setBool(flagKey, on);
  showError(on);
  if (store().getBool(flagKey)) {
    faultSoundId_ = platform::services().audio().playEffect("Audio/" + soundFile, true, 1.0f, 0.0f, 1.0f);
  } else if (!store().getBool(GameData::KEY_MACH_ERROR) && !anyFatelError()) {
    platform::services().audio().stopEffect(faultSoundId_);
  }
}

// Five frames of 0.3 s run twice, then fade for half a second: 3.5 s in all. The icon ends
// invisible, which is why repair resets its opacity.
std::unique_ptr<platform::Action> BallLayer::run_fixing_icon(const std::string&, const std::string&,
                                                             const std::string&, bool) {
  auto frames = platform::Animation::fromFrameNames(
      platform::Stage::current().spriteFrames(),
      {"icon_fixing_1.png", "icon_fixing_2.png", "icon_fixing_3.png", "icon_fixing_4.png", "icon_fixing_5.png"},
      0.3f);
  return platform::sequence(platform::repeat(platform::animate(frames), 2), platform::fadeOut(0.5f),
                            platform::callFunc([] {}));
}

void BallLayer::repair(int kind) {
  const FaultKind& fault = kFaultKinds[static_cast<std::size_t>(kind)];
  if (platform::Sprite* icon = faults_[static_cast<std::size_t>(kind)].fixingIcon) {
    // Every run starts fully opaque, even over one that is still fading.
    icon->stopAllActions();
    icon->setOpacity(255);
    icon->runAction(run_fixing_icon(fault.flagKey, fault.toolKey, fault.sound, false));
  }
  // The end of the fault and the repair it counts are one change.
  const StateChange change;
  saveError(fault.flagKey, fault.toolKey, fault.sound, false);
  addOne(GameData::KEY_FIX_COUNT);
}

void BallLayer::fix_mach(platform::Widget*, platform::TouchEventType type) {
  if (type == platform::TouchEventType::Ended) repair(kMachine);
}

void BallLayer::fix_water(platform::Widget*, platform::TouchEventType type) {
  if (type == platform::TouchEventType::Ended) repair(kWater);
}

void BallLayer::fix_chimney(platform::Widget*, platform::TouchEventType type) {
  if (type != platform::TouchEventType::Ended) return;
  // The lesson's next step is saved with the repair it asked for.
  const StateChange change;
  // The tutorial keeps the chimney broken until its lesson reaches the repair.
  const int step = store().getInteger(GameData::KEY_TUTORIAL_STEP);
  // At step 8 the page is still waiting for confirmTutorial, which moves the step to 9.
  if (step <= 8) return;
  if (step == 9) {
    if (tutHand_) tutHand_->setVisible(false);
    showPage(kPage6, true);
    if (tutConfirmButton_) tutConfirmButton_->setVisible(true);
    store().setInteger(GameData::KEY_TUTORIAL_STEP, 10);
  }
  repair(kChimney);
}

// Takes up faults left in the store when the first frame runs. Setting faultCheckDone_ also ends
// the silent phase of getNewBallSprite, so balls made from then on are heard.
void BallLayer::checkStoredFaultsOnce() {
  if (faultCheckDone_) return;
  faultCheckDone_ = true;
  if (faultSoundId_ == 0 && (store().getBool(GameData::KEY_MACH_ERROR) || anyFatelError())) {
    for (const FaultKind& kind : kFaultKinds) {
      if (store().getBool(kind.flagKey)) {
        faultSoundId_ = platform::services().audio().playEffect(kind.restoredSound, true, 1.0f, 0.0f, 1.0f);
      }
    }
    if (store().getBool(GameData::KEY_BATTERY_ERROR)) {
      faultSoundId_ = platform::services().audio().playEffect(kBatteryRestoredSound, true, 1.0f, 0.0f, 1.0f);
    }
    showError(true);
  } else {
    showError(false);
  }
}

void BallLayer::runFaultGenerator(int step) {
  if (store().getBool(GameData::KEY_MACH_ERROR) || anyFatelError() || faultStartTimer_ <= faultStartDelay_) return;
  // In the early lessons the wait merely starts over, so no random fault disturbs them.
  if (step <= 6) {
    faultStartTimer_ = 0;
    faultStartDelay_ = randomDelay();
    return;
  }
  // autoClearTimer_ runs in every frame, fault or not. Without this restart a new fault could end
  // at once instead of lasting its own 30 to 299 s.
  autoClearTimer_ = 0;
  autoClearDelay_ = randomDelay();
  issue_start();
}

void BallLayer::runFaultAutoClear(int step) {
  if (autoClearTimer_ <= autoClearDelay_ || !(store().getBool(GameData::KEY_MACH_ERROR) || anyFatelError())) return;
  // Up to step 9 a fault must wait for the player's repair, so only a new delay is drawn.
  if (step <= 9) {
    autoClearTimer_ = 0;
    autoClearDelay_ = randomDelay();
    return;
  }
  // All four flags are cleared, whichever is set, and the sound stops once the last one is gone.
  // No fix is counted here, unlike in repair.
  saveError(GameData::KEY_BATTERY_ERROR, GameData::KEY_FIX_BATTERY, "broken_mach_1.wav", false);
  saveError(GameData::KEY_MACH_ERROR, GameData::KEY_FIX_MACH, "broken_mach_2.wav", false);
  saveError(GameData::KEY_WATER_ERROR, GameData::KEY_FIX_WATER, "broken_mach_3.wav", false);
  saveError(GameData::KEY_CH_ERROR, GameData::KEY_FIX_CHIM, "broken_mach_4.wav", false);
}

void BallLayer::showFaultState(int step) {
  bool anyFault = store().getBool(GameData::KEY_BATTERY_ERROR);
  for (std::size_t kind = 0; kind < faults_.size(); ++kind) {
    const bool broken = store().getBool(kFaultKinds[kind].flagKey);
    anyFault = anyFault || broken;
    faults_[kind].animation->setVisible(broken);
    faults_[kind].picture->setVisible(!broken);
  }
  if (step == 9 && store().getBool(GameData::KEY_CH_ERROR) && tutHand_) tutHand_->setVisible(true);
  // Needs its own loop, since anyFault is known only after every kind was read. One fault shows
  // all the repair buttons, and a battery fault does so too.
  for (FaultNodes& nodes : faults_) {
    if (nodes.button) nodes.button->setVisible(anyFault);
  }
}
