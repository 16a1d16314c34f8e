#pragma once

#include <functional>

#include "platform/bignum/BigNumber.h"
#include "state/CommandResult.h"

class Economy;

// One more level of a flavour at the price the dialog shows, in whole balls,
// charged exactly as shown. Carried out, it takes the charge, adds the level
// and the production it brings at the flavour's tool multiplier of the
// moment, and tells firstBought of a flavour's first level while the change
// is still open, so what that causes is saved with the purchase.
class BuyFlavourLevel {
 public:
  // Told the flavour index when its first level was bought.
  using FirstBought = std::function<void(int flavour)>;

  // Flavour 0-13 at price whole balls.
  BuyFlavourLevel(int flavour, platform::BigNumber price, FirstBought firstBought = {});

  // Prices (dry run) or carries out the purchase; refused when the balance is short.
  CommandResult run(Economy& economy, CommandMode mode) const;
  // The price an open dialog shows after this purchase: the charge grown by
  // 15/13 at a hundredth of a ball, then cut to whole balls.
  platform::BigNumber nextPrice() const;

 private:
  int flavour_;
  platform::BigNumber charge_;
  FirstBought firstBought_;
};
