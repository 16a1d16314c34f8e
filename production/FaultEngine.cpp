/*
 * Starts, prevents and ends machine faults, which live as flags in the store, and keeps one
 * looping sound for each fault that is on. advance() feeds two timers, and runOutbreak() and
 * runAutoClear() act once these have run out. Both lead to saveError(), as does repair(), and
 * there the flag, the alarm, the indicator and the outbreak timer are kept in step.
 */
#include "production/FaultEngine.h"

#include <limits>

#include "platform/services/KeyValueStore.h"
#include "platform/services/Random.h"
#include "platform/services/Services.h"
#include "production/FaultKind.h"
#include "state/GameData.h"
#include "state/StateChange.h"
#include "state/TutorialStep.h"

namespace {

platform::KeyValueStore& store() { return platform::services().store(); }

// A count read as the largest integer (an edited save) stays there rather than wrapping round.
void addOne(const char* key) {
  const int count = store().getInteger(key);
  if (count < std::numeric_limits<int>::max()) store().setInteger(key, count + 1);
}

}  // namespace

// The old loop is stopped first, because overwriting its id in alarms_ would leave it playing with
// no way to stop it.
void FaultEngine::soundAlarm(const std::string& flagKey, const std::string& path) {
  stopAlarm(flagKey);
  alarms_[flagKey] = platform::services().audio().playEffect(path, true, 1.0f, 0.0f, 1.0f);
}

void FaultEngine::stopAlarm(const std::string& flagKey) {
  const auto alarm = alarms_.find(flagKey);
  if (alarm == alarms_.end()) return;
  platform::services().audio().stopEffect(alarm->second);
  alarms_.erase(alarm);
}

void FaultEngine::advance(float dt) {
  outbreak_.advance(dt);
  autoClear_.advance(dt);
}

// The reference is to the cached member, which a later call refreshes in place; copy it to compare
// the flags before and after a change.
const FaultFlags& FaultEngine::flags() const {
  if (flagsWatch_.changed(store())) {
    for (std::size_t kind = 0; kind < kFaultKinds.size(); ++kind) {
      flags_.kinds[kind] = store().getBool(kFaultKinds[kind].flagKey);
    }
    flags_.battery = store().getBool(GameData::KEY_BATTERY_ERROR);
  }
  return flags_;
}

bool FaultEngine::anyFatelError() const {
  const FaultFlags& stored = flags();
  return stored.kinds[kChimney] || stored.kinds[kWater] || stored.battery;
}

bool FaultEngine::anyFault() const { return flags().kinds[kMachine] || anyFatelError(); }

void FaultEngine::showError(bool shown) const {
  if (showError_) showError_(shown);
}

void FaultEngine::issue_start() {
  const float draw = platform::services().random().uniform();
  // For example, a draw of 0.2 picks the machine, 0.5 the chimney and 0.9 the water.
  const FaultKind& kind = kFaultKinds[draw < 0.35f ? kMachine : draw < 0.67f ? kChimney : kWater];
  saveError(kind.flagKey, kind.toolKey, kind.sound, true);
}

void FaultEngine::saveError(const std::string& flagKey, const std::string& toolKey, const std::string& soundFile,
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
      // A prevented fault sets no flag, so without this restart the expired timer would start
      // another one at the next runOutbreak().
      outbreak_.restart();
      return;
    }
  } else {
    // The wait for the next outbreak counts from the end of a fault. While one is on, the expired
    // timer does no harm, since runOutbreak() returns early.
    outbreak_.restart();
  }
  store().setBool(flagKey, on);
  showError(on);
  if (store().getBool(flagKey)) {
    soundAlarm(flagKey, "Audio/" + soundFile);
  } else {
    stopAlarm(flagKey);
  }
}

void FaultEngine::repair(int kind) {
  const FaultKind& fault = kFaultKinds[static_cast<std::size_t>(kind)];
  // The end of the fault and the repair it counts are one change.
  const StateChange change;
  // Ending a fault leaves the tool count alone; the tool key matters only when a fault starts.
  saveError(fault.flagKey, fault.toolKey, fault.sound, false);
  addOne(GameData::KEY_FIX_COUNT);
}

void FaultEngine::restoreStoredFaultsOnce() {
  if (restored_) return;
  restored_ = true;
  if (!alarms_.empty() || !anyFault()) {
    showError(false);
    return;
  }
  for (const FaultKind& kind : kFaultKinds) {
    if (store().getBool(kind.flagKey)) soundAlarm(kind.flagKey, kind.restoredSound);
  }
  if (store().getBool(GameData::KEY_BATTERY_ERROR)) soundAlarm(GameData::KEY_BATTERY_ERROR, kBatteryRestoredSound);
  showError(true);
}

void FaultEngine::runOutbreak(int tutorialStep) {
  if (anyFault() || !outbreak_.hasRunOut()) return;
  if (tutorialStep <= TutorialStep::FAULT_HINT_PAGE) {
    outbreak_.restart();
    return;
  }
  // This timer also runs while nothing is broken and may have expired long ago. Restarting it
  // gives the new fault its full random delay instead of ending it at the next check.
  autoClear_.restart();
  issue_start();
}

void FaultEngine::runAutoClear(int tutorialStep) {
  if (!autoClear_.hasRunOut() || !anyFault()) return;
  // Up to the repair lesson the fault must wait for the player, so the timer is put off rather
  // than left expired.
  if (tutorialStep <= TutorialStep::REPAIR_CHIMNEY) {
    autoClear_.restart();
    return;
  }
  // An ending plays nothing, so the sound names these calls carry do not matter.
  saveError(GameData::KEY_BATTERY_ERROR, GameData::KEY_FIX_BATTERY, "broken_mach_1.wav", false);
  saveError(GameData::KEY_MACH_ERROR, GameData::KEY_FIX_MACH, "broken_mach_2.wav", false);
  saveError(GameData::KEY_WATER_ERROR, GameData::KEY_FIX_WATER, "broken_mach_3.wav", false);
  saveError(GameData::KEY_CH_ERROR, GameData::KEY_FIX_CHIM, "broken_mach_4.wav", false);
}
