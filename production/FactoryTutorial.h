#pragma once

#include <array>
#include <functional>

#include "platform/core/Geometry.h"

namespace platform {
class Button;
class Node;
class Sprite;
}  // namespace platform

// The factory's part of the tutorial: its six pages, the hand over the
// chimney repair button and its confirm button, and the steps the factory
// moves on. The step itself lives in the store.
class FactoryTutorial {
 public:
  // What the tutorial asks of others; an empty callable does nothing.
  struct Calls {
    // Lets the player open the flavour drawer.
    std::function<void()> unlockDrawer;
    // Enables the tab buttons the step allows.
    std::function<void()> updateTab;
    // Shows the production screen's last page.
    std::function<void()> showTut8;
    // Starts the lesson's chimney fault.
    std::function<void()> startChimneyFault;
  };

  // Stores (a copy of) the callables, replacing the previous ones.
  void setCalls(Calls calls) { calls_ = std::move(calls); }

  // Adds the pages (centred at centre), the hand (at handAt) and the confirm
  // button to layer, showing what the stored step shows.
  void build(platform::Node& layer, platform::Vec2 centre, platform::Vec2 handAt);
  // The moves the production update makes: the fault lesson's page, then its forced fault.
  void runFrameTransitions(int step);
  // The confirm button's click: moves the step on and shows what follows.
  void confirm();
  // The tapping lesson is over: its page and the confirm button.
  void showTapLessonDone();
  // Whether the chimney repair button may repair at this step; at the repair lesson it moves the step on.
  bool letChimneyRepair(int step);
  // During the repair lesson the hand shows while the chimney is broken.
  void showHandWhileChimneyBroken(int step, bool chimneyBroken);

 private:
  void showPageOfStep(int step, bool shown);
  void showConfirm(bool shown);
  void showStoredStep(int step);

  Calls calls_;
  std::array<platform::Sprite*, 6> pages_{};
  platform::Sprite* hand_ = nullptr;
  platform::Button* confirmButton_ = nullptr;
};
