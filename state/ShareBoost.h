#pragma once

#include <cstdint>

#include "platform/services/KeyValueStore.h"

// The share boost: a completed share makes the factory produce 1.5 times as
// much for three minutes, then sharing rests for ten. Its only saved value
// is the end of the boost, "share_power", Unix seconds as decimal text.
namespace share_boost {

constexpr std::int64_t BOOST_SECONDS = 180;
constexpr std::int64_t COOL_DOWN_SECONDS = 600;

enum class State { Ready, Boosting, CoolingDown };

// The end of the boost as saved, read strictly: anything but plain decimal
// digits within the 64-bit range (logged once) is no boost. 0 when there is none.
std::int64_t savedEnd(const platform::KeyValueStore& store);
// The saved end as it stands at now: an end more than one boost ahead of now,
// which only a clock set back can leave, is no boost either (0).
std::int64_t endAsOf(std::int64_t saved, std::int64_t now);
// The stored end of the boost as it stands at now: endAsOf(savedEnd(store), now).
std::int64_t storedEnd(const platform::KeyValueStore& store, std::int64_t now);
// Where a boost ending at end stands at now.
State stateAt(std::int64_t end, std::int64_t now);
// Stores the end of a boost that starts now.
void start(platform::KeyValueStore& store, std::int64_t now);

}  // namespace share_boost
