#pragma once

#include <cstddef>
#include <string_view>

#include "platform/bignum/BigNumber.h"
#include "platform/services/KeyValueStore.h"

// The most digits a stored amount can have in play, with a wide margin: a
// century of play at the best rate the tables allow (every flavour at
// HIGHEST_FLAVOUR_LEVEL with its x200 tier and the share boost, and taps of
// the best tap tool 100 times a second) earns under 10^27 hundredths. Longer
// text only comes from an edited or damaged save, and would make every frame's
// arithmetic on it cost seconds and gigabytes.
inline constexpr std::size_t MOST_STORED_DIGITS = 100;

// Reads a BigNumber entry (decimal text). A missing entry gives defaultText;
// a stored text that is not a plain decimal number of at most
// MOST_STORED_DIGITS digits gives 0 and logs one line
// naming the key (once, until the key is set again), so a damaged entry never
// stops the game; the store keeps the bad text aside before it is replaced.
platform::BigNumber readStoredNumber(const platform::KeyValueStore& store, std::string_view key,
                                     std::string_view defaultText = "0");

// Stores a BigNumber entry as its decimal text.
void writeStoredNumber(platform::KeyValueStore& store, std::string_view key, const platform::BigNumber& number);
