#include "state/LevelEconomy.h"

using platform::BigNumber;

namespace level_economy {

int toolMultiplier(int toolLevel) {
  switch (toolLevel) {
    case 1:
      return 2;
    case 2:
      return 20;
    case 3:
      return 200;
    default:
      return 1;
  }
}

// Each level costs 15/13 of the one before. Adding 6 before the division
// rounds to the nearest integer: remainders 7 to 12 go up, 0 to 6 down, and
// with an odd divisor there are no ties.
void growLevelPrice(BigNumber& price) {
  static const BigNumber kGrowth(15);
  static const BigNumber kShrink(13);
  static const BigNumber kHalfDown(6);
  price *= kGrowth;
  price += kHalfDown;
  price /= kShrink;
}

BigNumber levelPrice(const BigNumber& firstPrice, int level) {
  BigNumber price = firstPrice;
  for (int bought = 0; bought < level; ++bought) growLevelPrice(price);
  return price;
}

BigNumber priceAfterCharge(const BigNumber& charge) {
  BigNumber next = charge;
  growLevelPrice(next);
  return next / 100;
}

}  // namespace level_economy
