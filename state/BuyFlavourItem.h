#pragma once

#include "platform/bignum/BigNumber.h"
#include "state/CommandResult.h"

class Economy;

// A flavour's next power item (tier) at the price the dialog shows, in whole
// balls. Carried out, it takes the charge, raises the flavour's tool level by
// one and adds the production that lifts the flavour's share of the rate to
// the new multiplier, all in one change of the save.
class BuyFlavourItem {
 public:
  // The next tier of flavour 0-13 at price whole balls.
  BuyFlavourItem(int flavour, platform::BigNumber price);

  // Prices (dry run) or carries out the purchase; refused for a short balance or once all three tiers are bought.
  CommandResult run(Economy& economy, CommandMode mode) const;

 private:
  int flavour_;
  platform::BigNumber charge_;
};
