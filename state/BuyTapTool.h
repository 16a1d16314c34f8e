#pragma once

#include "platform/bignum/BigNumber.h"
#include "state/CommandResult.h"

class Economy;

// The next tap tool at the price the dialog shows, in whole balls. Carried
// out, it takes the charge and raises the tap tools' level by one.
class BuyTapTool {
 public:
  // The next tap tool at price whole balls.
  explicit BuyTapTool(platform::BigNumber price);

  // Prices (dry run) or carries out the purchase; refused for a short balance or once all six are bought.
  CommandResult run(Economy& economy, CommandMode mode) const;

 private:
  platform::BigNumber charge_;
};
