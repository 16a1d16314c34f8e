/*
 * Keeps the share boost as one saved number, its end, and works out the rest from that and the
 * time the caller passes in. A read goes from savedEnd() through endAsOf() to stateAt(), and
 * start() writes the text the next read parses.
 */
#include "state/ShareBoost.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/services/Log.h"
#include "state/GameData.h"

namespace share_boost {

namespace {

// The end as written: only digits, and no more than fit in 64 bits.
std::int64_t parseEnd(const std::string& text) {
  std::int64_t end = 0;
  // from_chars would accept a leading minus for a signed type; this test turns "-5" away first.
  const bool digitsOnly =
      !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (digitsOnly) {
    const auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), end);
    if (error == std::errc() && last == text.data() + text.size()) return end;
  }
  // Read on every frame: one line per damaged text is enough.
  static std::string reported;
  if (reported != text) {
    reported = text;
    platform::log("stored value of \"%s\" is not a time (\"%s\"); no share boost", GameData::KEY_SHARE_POWER,
                  text.c_str());
  }
  return 0;
}

}  // namespace

std::int64_t savedEnd(const platform::KeyValueStore& store) {
  return parseEnd(store.getString(GameData::KEY_SHARE_POWER, "0"));
}

// At now 800 a saved 980 is exactly 180 ahead and stays, while 981 becomes 0.
std::int64_t endAsOf(std::int64_t saved, std::int64_t now) { return saved - now > BOOST_SECONDS ? 0 : saved; }

std::int64_t storedEnd(const platform::KeyValueStore& store, std::int64_t now) {
  return endAsOf(savedEnd(store), now);
}

// With end 1000, 999 is Boosting, 1000 to 1599 CoolingDown, and 1600 Ready.
State stateAt(std::int64_t end, std::int64_t now) {
  if (now < end) return State::Boosting;
  if (now - end < COOL_DOWN_SECONDS) return State::CoolingDown;
  return State::Ready;
}

void start(platform::KeyValueStore& store, std::int64_t now) {
  store.setString(GameData::KEY_SHARE_POWER, std::to_string(now + BOOST_SECONDS));
}

}  // namespace share_boost
