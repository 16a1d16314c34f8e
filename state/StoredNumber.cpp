#include "state/StoredNumber.h"

#include <string>

#include "platform/services/Log.h"

platform::BigNumber readStoredNumber(const platform::KeyValueStore& store, std::string_view key,
                                     std::string_view defaultText) {
  const std::string text = store.getString(key, defaultText);
  const bool playable = text.size() <= MOST_STORED_DIGITS;
  if (playable) {
    if (auto number = platform::BigNumber::parse(text)) return std::move(*number);
  }
  // The production engine reads the balance and the rate every frame: the
  // store reports each bad entry once, until it is set again, and keeps the
  // bad text aside before that set replaces it.
  if (!store.noteUnreadable(key)) return platform::BigNumber();
  if (playable) {
    platform::log("stored value of \"%.*s\" is not a decimal number (\"%s\"); reading it as 0",
                  static_cast<int>(key.size()), key.data(), text.c_str());
  } else {
    // The text itself may be megabytes: the line shows its start and its length.
    platform::log("stored value of \"%.*s\" (\"%.20s...\", %zu characters) is longer than any amount play can reach "
                  "(%zu digits); reading it as 0",
                  static_cast<int>(key.size()), key.data(), text.c_str(), text.size(), MOST_STORED_DIGITS);
  }
  return platform::BigNumber();
}

void writeStoredNumber(platform::KeyValueStore& store, std::string_view key, const platform::BigNumber& number) {
  store.setString(key, number.toString());
}
