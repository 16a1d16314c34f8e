#include "state/StoredNumber.h"

#include <functional>
#include <map>
#include <string>

#include "platform/services/Log.h"

platform::BigNumber readStoredNumber(const platform::KeyValueStore& store, std::string_view key,
                                     std::string_view defaultText) {
  const std::string text = store.getString(key, defaultText);
  if (auto number = platform::BigNumber::parse(text)) return std::move(*number);
  // The production engine reads the balance and the rate every frame: report
  // each bad text once per key rather than sixty times a second.
  static std::map<std::string, std::string, std::less<>> reported;
  auto [entry, isNewKey] = reported.try_emplace(std::string(key), text);
  if (isNewKey || entry->second != text) {
    entry->second = text;
    platform::log("stored value of \"%.*s\" is not a decimal number (\"%s\"); reading it as 0",
                  static_cast<int>(key.size()), key.data(), text.c_str());
  }
  return platform::BigNumber();
}

void writeStoredNumber(platform::KeyValueStore& store, std::string_view key, const platform::BigNumber& number) {
  store.setString(key, number.toString());
}
