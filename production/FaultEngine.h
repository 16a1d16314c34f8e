#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>

#include "platform/services/Audio.h"
#include "production/FaultTimer.h"
#include "state/StoreWatch.h"

// The stored fault flags: the kinds with pictures (by FaultIndex) and the battery.
struct FaultFlags {
  std::array<bool, 3> kinds{};
  bool battery = false;
};

// The machine faults without their pictures: random outbreaks, prevention
// by a held repair tool, repairs, the automatic end and the looping alarm.
// The faults themselves are flags in the store.
class FaultEngine {
 public:
  // Shows or hides the tab bar's fault indicator.
  using ShowErrorCallback = std::function<void(bool shown)>;

  // Stores (a copy of) the callback, replacing the previous one.
  void setShowErrorCallback(ShowErrorCallback callback) { showError_ = std::move(callback); }

  // Adds a frame's time to the outbreak and automatic-end timers.
  void advance(float dt);
  // Breaks out a random fault: machine 35 %, chimney 32 %, water 33 %.
  void issue_start();
  // Starts (on) or ends a fault; a held repair tool prevents a fault and is used up.
  void saveError(const std::string& flagKey, const std::string& toolKey, const std::string& soundFile, bool on);
  // Ends the fault of a kind (FaultIndex) by hand and counts the repair.
  void repair(int kind);
  // True during a chimney, water or battery fault (the machine fault is tested apart).
  bool anyFatelError() const;
  // True during any fault, the machine's included.
  bool anyFault() const;
  // The stored fault flags, read again only once the store changed; valid until the store changes.
  const FaultFlags& flags() const;

  // On the first frame only: restarts the alarm of a stored fault and sets the fault indicator.
  void restoreStoredFaultsOnce();
  // True once the first frame has restored the stored faults.
  bool storedFaultsRestored() const { return restored_; }
  // Breaks out a fault once the outbreak timer has run out and no fault is active; none up to the fault lesson.
  void runOutbreak(int tutorialStep);
  // Ends every fault once the automatic-end timer has run out; never before the repair lesson is over.
  void runAutoClear(int tutorialStep);

 private:
  void showError(bool shown) const;
  // Starts the looping alarm of a fault, in place of one it may already have.
  void soundAlarm(const std::string& flagKey, const std::string& path);
  void stopAlarm(const std::string& flagKey);

  // Drawn in this order when the factory is made.
  FaultTimer autoClear_;
  FaultTimer outbreak_;
  // The looping alarm of each fault that has one, by its flag key: each fault's
  // alarm stops when that fault ends, whatever other faults are still on.
  std::map<std::string, platform::Audio::EffectId> alarms_;
  bool restored_ = false;
  ShowErrorCallback showError_;
  // Asked several times a frame: the flags as last read, and when.
  mutable StoreWatch flagsWatch_;
  mutable FaultFlags flags_;
};
