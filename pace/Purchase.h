#pragma once

#include <cstdint>
#include <string>

#include "pace/Offer.h"
#include "platform/bignum/BigNumber.h"

// One purchase as the game made it: when (seconds of game time), what, the
// price it charged in whole balls, and the balance (whole balls) and the rate
// (tenths of a ball a second) right after it.
struct Purchase {
  std::int64_t second = 0;
  Item item;
  platform::BigNumber price;
  platform::BigNumber balanceAfter;
  platform::BigNumber rateAfter;
};

// What kind of step a purchase is for a designer: "first_level" (a new
// flavour), "level", "power_item", "tap_tool" or "repair_tool".
std::string purchaseKind(const Item& item);
