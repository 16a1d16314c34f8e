/*
 * Tests the balance first, so a player who is short gets ShortBalance even when every tool is
 * already bought.
 */
#include "state/NextToolRefusal.h"

#include "state/Economy.h"

std::optional<CommandResult::Refusal> nextToolRefusal(const Economy& economy, const platform::BigNumber& charge,
                                                      int owned, int onSale) {
  if (!economy.canPay(charge)) return CommandResult::Refusal::ShortBalance;
  if (owned < 0 || owned >= onSale) return CommandResult::Refusal::SoldOut;
  return std::nullopt;
}
