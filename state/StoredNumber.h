#pragma once

#include <string_view>

#include "platform/bignum/BigNumber.h"
#include "platform/services/KeyValueStore.h"

// Reads a BigNumber entry (decimal text). A missing entry gives defaultText;
// a stored text that is not a plain decimal number gives 0 and logs one line
// naming the key (once, until the key is set again), so a damaged entry never
// stops the game; the store keeps the bad text aside before it is replaced.
platform::BigNumber readStoredNumber(const platform::KeyValueStore& store, std::string_view key,
                                     std::string_view defaultText = "0");

// Stores a BigNumber entry as its decimal text.
void writeStoredNumber(platform::KeyValueStore& store, std::string_view key, const platform::BigNumber& number);
