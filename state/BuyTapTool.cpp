/*
 * Sells the next tap tool in order; the stored tool level, not the caller, decides which one that
 * is.
 */
#include "state/BuyTapTool.h"

#include <string>

#include "state/Economy.h"
#include "state/GameData.h"
#include "state/NextToolRefusal.h"
#include "state/ToolItems.h"

BuyTapTool::BuyTapTool(platform::BigNumber price) : charge_(Economy::chargeOf(price)) {}

CommandResult BuyTapTool::run(Economy& economy, CommandMode mode) const {
  platform::KeyValueStore& store = economy.store();
  const std::string toolKey = GameData::toolLevelKey(GameData::TAP_TOOL_GROUP);
  const int toolLevel = store.getInteger(toolKey);
  if (const auto refusal = nextToolRefusal(economy, charge_, toolLevel, tool_items::TAP_TOOL_COUNT)) {
    return CommandResult::refused(*refusal);
  }
  if (mode == CommandMode::DryRun) return CommandResult::charging(charge_);

  economy.tryCharge(charge_);
  // Only the level is stored: unlike a flavour tier, a tap tool leaves the production rate as it
  // was.
  store.setInteger(toolKey, toolLevel + 1);
  return CommandResult::charging(charge_);
}
