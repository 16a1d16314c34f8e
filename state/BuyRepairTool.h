#pragma once

#include "platform/bignum/BigNumber.h"
#include "state/CommandResult.h"

class Economy;

// One more repair tool of a kind at the price the dialog shows, in whole
// balls. Carried out, it takes the charge and adds one to the tools held.
class BuyRepairTool {
 public:
  // Repair tool 0-2 (Economy::REPAIR_TOOL_KEYS) at price whole balls.
  BuyRepairTool(int tool, platform::BigNumber price);

  // Prices (dry run) or carries out the purchase; refused at the limit held, then for a short balance.
  CommandResult run(Economy& economy, CommandMode mode) const;

 private:
  int tool_;
  platform::BigNumber charge_;
};
