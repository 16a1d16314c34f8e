#pragma once

#include <string>

#include "platform/bignum/BigNumber.h"

// Something the shop or the drawer sells.
struct Item {
  enum class Kind { Level, PowerItem, TapTool, RepairTool };
  Kind kind = Kind::Level;
  // The flavour (levels, power items), the repair tool's kind; unused for tap tools.
  int index = 0;
  // What the purchase makes it: the flavour's new level, the power item's tier (0-2), the tap tool (0-5).
  int rank = 0;

  bool operator==(const Item&) const = default;
};

// An item on offer now, with its price in whole balls and what it adds to
// the production, in hundredths of a tenth of a ball per second (so that taps
// at fractional rates compare with flavour levels without rounding).
struct Offer {
  Item item;
  platform::BigNumber price;
  platform::BigNumber gain;
};

// A short name for an item, as the output lists purchases: "F3L12" (flavour
// 3 to level 12), "P3T1" (flavour 3's power item of tier 1), "TAP2", "FIX1".
std::string itemCode(const Item& item);

// True when a's production per ball spent beats b's.
bool betterValue(const Offer& a, const Offer& b);
