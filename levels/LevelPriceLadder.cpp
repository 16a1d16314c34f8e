#include "levels/LevelPriceLadder.h"

#include <algorithm>

#include "state/LevelEconomy.h"

using platform::BigNumber;

LevelPriceLadder::LevelPriceLadder(const BigNumber& firstPrice) : firstPrice_(firstPrice), price_(firstPrice) {}

const BigNumber& LevelPriceLadder::priceAt(int level) {
  level = std::max(level, 0);
  // A level below the kept one (a reset or another save) climbs again from the start.
  if (level < level_) {
    price_ = firstPrice_;
    level_ = 0;
  }
  for (; level_ < level; ++level_) level_economy::growLevelPrice(price_);
  return price_;
}
