#pragma once

#include <array>
#include <memory>
#include <vector>

#include "levels/LevelPriceLadder.h"
#include "pace/Offer.h"
#include "platform/services/KeyValueStore.h"
#include "state/GameData.h"

// What the player could buy now and for how much, read from the save and
// priced by the game's economy: the next level of every open flavour (on the
// drawer's own price ladder, which climbs one level at a time), the next power
// item of every flavour whose level allows it, the next tap tool.
class Shelf {
 public:
  // Taps a second the player makes, which is what a tap tool is worth.
  explicit Shelf(double tapsPerSecond);

  // The offers the save allows now; power items and tap tools only while the shop can be opened.
  std::vector<Offer> offers(const platform::KeyValueStore& store, bool shopOpen);

 private:
  double tapsPerSecond_;
  std::array<std::unique_ptr<LevelPriceLadder>, GameData::FLAVOUR_COUNT> ladders_;
};
