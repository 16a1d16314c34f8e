/*
 * Sells the next tier of a flavour: it checks, stops there on a dry run, and otherwise charges,
 * raises the rate and stores the new tool level.
 */
#include "state/BuyFlavourItem.h"

#include <string>

#include "state/Economy.h"
#include "state/GameData.h"
#include "state/NextToolRefusal.h"
#include "state/StoredLevel.h"
#include "state/ToolItems.h"

BuyFlavourItem::BuyFlavourItem(int flavour, platform::BigNumber price)
    : flavour_(flavour), charge_(Economy::chargeOf(price)) {}

CommandResult BuyFlavourItem::run(Economy& economy, CommandMode mode) const {
  platform::KeyValueStore& store = economy.store();
  const std::string toolKey = GameData::toolLevelKey(flavour_);
  const int toolLevel = store.getInteger(toolKey);
  // Tested before the mode, so a dry run is refused for the same reasons as a purchase.
  if (const auto refusal = nextToolRefusal(economy, charge_, toolLevel, tool_items::FLAVOUR_TIER_COUNT)) {
    return CommandResult::refused(*refusal);
  }
  if (mode == CommandMode::DryRun) return CommandResult::charging(charge_);

  economy.tryCharge(charge_);
  // The gain is worked out from the tool level before the purchase, which is the index of the tier
  // being bought.
  economy.raiseRate(tool_items::flavourTierGain(flavour_, readFlavourLevel(store, flavour_), toolLevel));
  store.setInteger(toolKey, toolLevel + 1);
  return CommandResult::charging(charge_);
}
