#pragma once

#include <optional>

#include "platform/bignum/BigNumber.h"

// What a player can ask of the game, each through the game's own handling:
// purchases answer the price the game charged, in whole balls, or nothing
// when the game refused (locked, out of order, balls short, the screen closed).
class GameCommands {
 public:
  virtual ~GameCommands() = default;

  // The next level of a flavour (0-13).
  virtual std::optional<platform::BigNumber> buyLevel(int flavour) = 0;
  // The next power item (multiplier tier) of a flavour.
  virtual std::optional<platform::BigNumber> buyFlavourTier(int flavour) = 0;
  // The next tap tool.
  virtual std::optional<platform::BigNumber> buyTapTool() = 0;
  // One repair tool of a kind (0 machine, 1 exhaust vent, 2 liquid nitrogen).
  virtual std::optional<platform::BigNumber> buyRepairTool(int kind) = 0;
  // Presses the repair button of a fault kind.
  virtual void repair(int kind) = 0;
  // Shares the game; true when the share boost started.
  virtual bool share() = 0;
  // Taps today's cell on the calendar while it shows no gift; true when that sent a claim.
  virtual bool claimGift() = 0;
};
