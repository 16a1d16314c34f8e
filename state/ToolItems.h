#pragma once

#include <string>

#include "platform/bignum/BigNumber.h"

// The 48 power items of the shop. Cell i belongs to tool group i / 3 (at
// most 14) with tier i - 3 x group: cells 0-41 are three tiers of each
// flavour's multiplier, cells 42-47 the six tap tools of group 14. Within a
// group the tiers are bought in order; the count bought is the group's tool
// level. Prices are whole balls.
namespace tool_items {

constexpr int CELL_COUNT = 48;
constexpr int FIRST_TAP_CELL = 42;
constexpr int TAP_TOOL_COUNT = 6;
// Flavour tiers on sale; a flavour's tool level never goes past it.
constexpr int FLAVOUR_TIER_COUNT = 3;

// The tool group of a cell: its flavour for cells 0-41, 14 for the tap tools.
int groupOfCell(int cell);
// The tier of a cell within its group: 0-2 for flavours, 0-5 for tap tools.
int tierOfCell(int cell);
bool isTapTool(int cell);

// The flavour level a flavour tier asks for: 10, 30 or 100.
int requiredFlavourLevel(int tier);
// The price of a flavour tier: the flavour's first tool price, x100 for tier 1, x100000 for tier 2.
platform::BigNumber flavourItemPrice(int flavour, int tier);
// The production (tenths of a ball per second) that buying the next tier adds
// to a flavour at a level, from the tool level before the purchase: enough
// to lift its share of the rate from x1 to x2, x2 to x20 or x20 to x200.
platform::BigNumber flavourTierGain(int flavour, int level, int toolLevelBefore);

// The price of tap tool k (0-5).
platform::BigNumber tapToolPrice(int k);
// The balls one tap yields once tap tool k is bought, as the description shows it.
std::string tapToolYieldText(int k);

}  // namespace tool_items
