#pragma once

#include <string>
#include <vector>

#include "platform/services/KeyValueStore.h"

// What a saved game holds, as the player would recognise it: the balance, the
// production rate, the level of each flavour and the tutorial step, one line
// each, read and formatted as the game shows them.
std::vector<std::string> saveSummary(const platform::KeyValueStore& save);
