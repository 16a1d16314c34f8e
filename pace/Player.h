#pragma once

#include <array>
#include <optional>
#include <vector>

#include "pace/Purchase.h"
#include "pace/Shelf.h"
#include "pace/Strategy.h"
#include "pace/TutorialPlayer.h"

class GameCommands;
class HeadlessGame;

// A strategy at the game: each second of play it follows the tutorial,
// repairs faults once its delay has passed, keeps its repair tools, shares,
// claims the day's gift and buys what its way of buying picks; then it plays
// the second's frames, tapping the pool at its speed.
class Player {
 public:
  // A player who claims the daily gift when the strategy says so and the game has a gift server.
  Player(const Strategy& strategy, HeadlessGame& game, GameCommands& commands, bool giftServer);

  // One second of play; the purchases it made are added to bought.
  void playSecond(std::vector<Purchase>& bought);

 private:
  void repairFaults();
  void keepTools(std::vector<Purchase>& bought);
  void buy(std::vector<Purchase>& bought);
  std::optional<Offer> choose(const std::vector<Offer>& offers) const;
  std::optional<platform::BigNumber> purchase(const Item& item);
  void tapThroughFrames();
  // The purchase just made, with the time and the balance and rate it left.
  Purchase record(const Item& item, const platform::BigNumber& price) const;

  const Strategy& strategy_;
  HeadlessGame& game_;
  GameCommands& commands_;
  TutorialPlayer tutorial_;
  Shelf shelf_;
  bool claimsGifts_;
  bool tutorialOver_ = false;
  // When each fault kind (machine, chimney, water) was first seen, in game seconds.
  std::array<std::optional<std::int64_t>, 3> faultSeen_{};
  // Taps owed to the next frames, in thousandths of a tap.
  long tapCredit_ = 0;
};
