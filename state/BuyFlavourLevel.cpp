/*
 * Sells one flavour level: a dry run ends after the balance test, and a purchase charges, stores
 * the level, raises the rate and then reports a first level.
 */
#include "state/BuyFlavourLevel.h"

#include <string>

#include "state/Economy.h"
#include "state/GameData.h"
#include "state/LevelEconomy.h"
#include "state/StoredLevel.h"

using platform::BigNumber;

BuyFlavourLevel::BuyFlavourLevel(int flavour, BigNumber price, FirstBought firstBought)
    : flavour_(flavour), charge_(Economy::chargeOf(price)), firstBought_(std::move(firstBought)) {}

CommandResult BuyFlavourLevel::run(Economy& economy, CommandMode mode) const {
  if (!economy.canPay(charge_)) return CommandResult::refused(CommandResult::Refusal::ShortBalance);
  if (mode == CommandMode::DryRun) return CommandResult::charging(charge_);

  platform::KeyValueStore& store = economy.store();
  // Read before the new level is stored, since the old value of 0 is what marks a first purchase
  // below.
  const int level = readFlavourLevel(store, flavour_);
  economy.tryCharge(charge_);
  store.setInteger(GameData::rowLevelKey(flavour_), level + 1);
  const int multiplier = level_economy::toolMultiplier(store.getInteger(GameData::toolLevelKey(flavour_)));
  economy.raiseRate(GameData::level_init_birth.at(static_cast<std::size_t>(flavour_)) * BigNumber(multiplier));
  if (level == 0 && firstBought_) firstBought_(flavour_);
  return CommandResult::charging(charge_);
}

// Works from the charge alone, not the save: a price of 10 balls grows to about 11.53 and shows as
// 11.
BigNumber BuyFlavourLevel::nextPrice() const { return level_economy::priceAfterCharge(charge_); }
