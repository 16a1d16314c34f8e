#pragma once

#include <array>
#include <memory>
#include <optional>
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

  // The offers the save allows now; power items and tap tools only while the
  // shop can be opened. Valid until the next call.
  const std::vector<Offer>& offers(const platform::KeyValueStore& store, bool shopOpen);

 private:
  // What the offers follow: the levels and tools bought, and whether the shop can be opened.
  struct Holdings {
    std::array<int, GameData::FLAVOUR_COUNT> levels{};
    std::array<int, GameData::FLAVOUR_COUNT> toolLevels{};
    int tapTools = 0;
    bool shopOpen = false;

    bool operator==(const Holdings&) const = default;
  };

  static Holdings holdingsOf(const platform::KeyValueStore& store, bool shopOpen);
  // Prices every offer of holdings.
  std::vector<Offer> offersFor(const Holdings& holdings);

  double tapsPerSecond_;
  // The offers last priced, kept while the holdings stay: the player looks every game second.
  std::optional<Holdings> priced_;
  std::vector<Offer> offers_;
  std::array<std::unique_ptr<LevelPriceLadder>, GameData::FLAVOUR_COUNT> ladders_;
};
