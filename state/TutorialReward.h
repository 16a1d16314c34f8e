#pragma once

#include "state/CommandResult.h"

class Economy;

// The tutorial's reward of 200 balls, given when the player confirms its page.
class TutorialReward {
 public:
  // The reward in hundredths of a ball.
  static constexpr int HUNDREDTHS = 20000;

  // Prices (dry run) or credits the reward; never refused.
  CommandResult run(Economy& economy, CommandMode mode) const;
};
