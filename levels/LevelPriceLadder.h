#pragma once

#include "platform/bignum/BigNumber.h"

// The price of one flavour's next level, kept for the level it was last asked
// for. A price grows from the one before it (x15/13, rounded every step), so
// asking for the next level after a purchase costs one growth step instead of
// a climb from the first price; the result is always exactly levelPrice.
class LevelPriceLadder {
 public:
  // A ladder that starts at firstPrice for level 0.
  explicit LevelPriceLadder(const platform::BigNumber& firstPrice);

  // The price of the level after `level` levels bought (a negative level counts as 0).
  const platform::BigNumber& priceAt(int level);

 private:
  platform::BigNumber firstPrice_;
  platform::BigNumber price_;
  int level_ = 0;
};
