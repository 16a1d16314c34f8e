#pragma once

#include <optional>

#include "platform/bignum/BigNumber.h"
#include "state/CommandResult.h"

class Economy;

// Why the next of a row of tools bought in order (owned of onSale bought so
// far) cannot be bought at charge hundredths: a short balance, or every one
// bought (a count outside 0 to onSale, which only an edited save holds,
// counts so too); nothing when it can.
std::optional<CommandResult::Refusal> nextToolRefusal(const Economy& economy, const platform::BigNumber& charge,
                                                      int owned, int onSale);
