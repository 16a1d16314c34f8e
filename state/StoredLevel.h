#pragma once

#include "platform/services/KeyValueStore.h"

// The highest level a flavour can reach in play, with a wide margin: the
// cheapest flavour's price at it, 15 x (15/13)^2000 balls (about 10^125), is
// more than any stored balance can pay (see MOST_STORED_DIGITS), while a
// century of play at the best rate the tables allow stops short of level 343.
// A level past it only comes from an edited or damaged save, and would make
// every price of that row cost seconds to minutes to work out.
inline constexpr int HIGHEST_FLAVOUR_LEVEL = 2000;

// A flavour's stored level (0 = not bought). A level below 0 or past
// HIGHEST_FLAVOUR_LEVEL reads as 0 with one log line naming the key (once,
// until the key is set again), and the store keeps the entry aside before it
// is replaced.
int readFlavourLevel(const platform::KeyValueStore& store, int flavour);
