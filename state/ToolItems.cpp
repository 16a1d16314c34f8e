/*
 * Places a shop cell in its group and tier, and works out prices and production gains from
 * constant tables and the GameData and level_economy figures. Callers must pass indexes in range:
 * the std::array lookups use at(), which throws std::out_of_range otherwise.
 */
#include "state/ToolItems.h"

#include <algorithm>
#include <array>

#include "state/GameData.h"
#include "state/LevelEconomy.h"

using platform::BigNumber;

namespace tool_items {

namespace {

struct TapTool {
  const char* price;
  const char* yield;
};

constexpr std::array<TapTool, TAP_TOOL_COUNT> kTapTools{{
    {"500", "5"},
    {"5200", "20"},
    {"200000", "400"},
    {"12000000", "10000"},
    {"2000000000", "1000000"},
    {"400000000000", "100000000"},
}};

const TapTool& tapTool(int k) { return kTapTools.at(static_cast<std::size_t>(k)); }

}  // namespace

// The cap keeps the six tap cells together: cell 47 gives 47 / 3 = 15, cut to 14, and so tier 47 -
// 42 = 5.
int groupOfCell(int cell) { return std::min(cell / GameData::ITEM_TIERS, GameData::TAP_TOOL_GROUP); }

int tierOfCell(int cell) { return cell - GameData::ITEM_TIERS * groupOfCell(cell); }

bool isTapTool(int cell) { return cell >= FIRST_TAP_CELL; }

int requiredFlavourLevel(int tier) {
  static constexpr std::array<int, FLAVOUR_TIER_COUNT> kLevels{10, 30, 100};
  return kLevels.at(static_cast<std::size_t>(tier));
}

BigNumber flavourItemPrice(int flavour, int tier) {
  BigNumber price = GameData::level_tool_cost.at(static_cast<std::size_t>(flavour));
  // The factors stack: tier 2 passes both lines, 100 x 1000 = 100000.
  if (tier >= 1) price *= 100;
  if (tier == 2) price *= 1000;
  return price;
}

BigNumber flavourTierGain(int flavour, int level, int toolLevelBefore) {
  if (level <= 0) return BigNumber();
  const int before = level_economy::toolMultiplier(toolLevelBefore);
  const int after = level_economy::toolMultiplier(toolLevelBefore + 1);
  // Only the three tiers on sale raise the multiplier.
  if (after <= before) return BigNumber();
  // At level 5, going from x2 to x20 gains the base rate x 5 x 18.
  return GameData::level_init_birth.at(static_cast<std::size_t>(flavour)) * BigNumber(level) *
         BigNumber(after - before);
}

BigNumber tapToolPrice(int k) { return BigNumber(std::string_view(tapTool(k).price)); }

std::string tapToolYieldText(int k) { return tapTool(k).yield; }

}  // namespace tool_items
