/*
 * Turns the levels and tools in the save into a list of offers, each with a price and a gain in
 * production. A call to offers() takes a snapshot of the save and rebuilds the list only when the
 * snapshot differs from the one last priced. The price ladders are made once and reused by each
 * pricing.
 */
#include "pace/Shelf.h"

#include <cmath>
#include <string>

#include "state/Economy.h"
#include "state/LevelEconomy.h"
#include "state/ToolItems.h"

using platform::BigNumber;

namespace {

// Hundredths of a tenth: the unit of Offer::gain.
const BigNumber kGainScale(100);

// Whole balls one tap yields with `bought` tap tools.
BigNumber tapYield(int bought) {
  // With no tool a tap yields one ball. The yield texts count from zero, so with two tools bought
  // entry 1 is read.
  if (bought <= 0) return BigNumber(1);
  return BigNumber(std::string_view(tool_items::tapToolYieldText(bought - 1)));
}

}  // namespace

Shelf::Shelf(double tapsPerSecond) : tapsPerSecond_(tapsPerSecond) {
  for (int flavour = 0; flavour < GameData::FLAVOUR_COUNT; ++flavour) {
    ladders_[static_cast<std::size_t>(flavour)] =
        std::make_unique<LevelPriceLadder>(GameData::level_init_cost[static_cast<std::size_t>(flavour)]);
  }
}

const std::vector<Offer>& Shelf::offers(const platform::KeyValueStore& store, bool shopOpen) {
  Holdings holdings = holdingsOf(store, shopOpen);
  // priced_ is empty before the first call and so differs from any holdings, which forces the
  // first pricing.
  if (priced_ != holdings) {
    offers_ = offersFor(holdings);
    priced_ = holdings;
  }
  return offers_;
}

Shelf::Holdings Shelf::holdingsOf(const platform::KeyValueStore& store, bool shopOpen) {
  Holdings holdings;
  holdings.shopOpen = shopOpen;
  for (int flavour = 0; flavour < GameData::FLAVOUR_COUNT; ++flavour) {
    const auto row = static_cast<std::size_t>(flavour);
    holdings.levels[row] = store.getInteger(GameData::rowLevelKey(flavour));
    holdings.toolLevels[row] = store.getInteger(GameData::toolLevelKey(flavour));
  }
  holdings.tapTools = store.getInteger(GameData::toolLevelKey(GameData::TAP_TOOL_GROUP));
  return holdings;
}

std::vector<Offer> Shelf::offersFor(const Holdings& holdings) {
  std::vector<Offer> found;
  for (int flavour = 0; flavour < GameData::FLAVOUR_COUNT; ++flavour) {
    const auto row = static_cast<std::size_t>(flavour);
    // The first flavour is always offered, a later one only once the flavour before it has a
    // level. The first closed row ends the loop.
    if (flavour > 0 && holdings.levels[row - 1] <= 0) break;
    const int level = holdings.levels[row];
    const int toolLevel = holdings.toolLevels[row];
    found.push_back({{Item::Kind::Level, flavour, level + 1},
                     ladders_[row]->priceAt(level),
                     GameData::level_init_birth[row] * BigNumber(level_economy::toolMultiplier(toolLevel)) * kGainScale});
    if (holdings.shopOpen && toolLevel >= 0 && toolLevel < tool_items::FLAVOUR_TIER_COUNT &&
        level >= tool_items::requiredFlavourLevel(toolLevel)) {
      found.push_back({{Item::Kind::PowerItem, flavour, toolLevel},
                       Economy::flavourItemPrice(flavour, toolLevel),
                       tool_items::flavourTierGain(flavour, level, toolLevel) * kGainScale});
    }
  }
  const int tapTools = holdings.tapTools;
  if (holdings.shopOpen && tapTools >= 0 && tapTools < tool_items::TAP_TOOL_COUNT) {
    // Balls a second the next tool adds at this tapping speed, in tenths, x100.
    const auto tapsScaled = static_cast<unsigned long>(std::lround(tapsPerSecond_ * 1000));
    // At 5 taps a second tapsScaled is 5000, so a tool adding 2 balls a tap gains 10000, which is
    // 10 balls a second. At zero taps the tool is still offered, with gain zero. A yield lower
    // than the one before would make the BigNumber subtraction throw.
    found.push_back({{Item::Kind::TapTool, GameData::TAP_TOOL_GROUP, tapTools},
                     Economy::tapToolPrice(tapTools),
                     (tapYield(tapTools + 1) - tapYield(tapTools)) * BigNumber(tapsScaled)});
  }
  return found;
}
