/*
 * Sells one repair tool, with both refusals settled before the first write to the save.
 */
#include "state/BuyRepairTool.h"

#include "state/Economy.h"

BuyRepairTool::BuyRepairTool(int tool, platform::BigNumber price) : tool_(tool), charge_(Economy::chargeOf(price)) {}

CommandResult BuyRepairTool::run(Economy& economy, CommandMode mode) const {
  // A tool index outside the table throws here, before anything is charged.
  const char* countKey = Economy::REPAIR_TOOL_KEYS.at(static_cast<std::size_t>(tool_));
  platform::KeyValueStore& store = economy.store();
  const int count = store.getInteger(countKey);
  // The limit goes first, so a player at the limit with a short balance gets AtLimit. One below
  // it, a last tool is still sold.
  if (count >= Economy::REPAIR_TOOL_LIMIT) return CommandResult::refused(CommandResult::Refusal::AtLimit);
  if (!economy.canPay(charge_)) return CommandResult::refused(CommandResult::Refusal::ShortBalance);
  if (mode == CommandMode::DryRun) return CommandResult::charging(charge_);

  economy.tryCharge(charge_);
  store.setInteger(countKey, count + 1);
  return CommandResult::charging(charge_);
}
