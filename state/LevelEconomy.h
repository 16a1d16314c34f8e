#pragma once

#include "platform/bignum/BigNumber.h"

// The arithmetic of flavour levels: what the next level costs and what a
// level adds to the production rate. Prices are whole balls.
namespace level_economy {

// The factor a flavour's tool level puts on its production: x2, x20, x200 for
// tool levels 1 to 3, x1 for 0 and for any value the shop never sells.
int toolMultiplier(int toolLevel);

// Turns the price of one level into that of the next: x15/13, rounded to the nearest ball.
void growLevelPrice(platform::BigNumber& price);

// The price of the level after `level` levels bought: the first price grown
// by 15/13 once per level, rounded to the nearest ball after every step.
platform::BigNumber levelPrice(const platform::BigNumber& firstPrice, int level);

// The price an open level-up dialog shows after a purchase charged `charge`
// hundredths: the charge grown by 15/13, rounded to the hundredth, then cut
// to whole balls. It runs a little below levelPrice on purpose.
platform::BigNumber priceAfterCharge(const platform::BigNumber& charge);

}  // namespace level_economy
