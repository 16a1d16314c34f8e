#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace platform {

// One entry of the key-value store. Flags are kept as the integers 0 and 1,
// the same way the save file holds them, so a flag and an integer entry read
// alike before and after a restart.
using StoredValue = std::variant<std::string, int>;

// The entry as text: a text as it is, an integer as its decimal text.
std::string storedText(const StoredValue& value);

// The entry as an integer: an integer as it is, a text only when the whole
// text is a decimal integer (optional '-', digits) within int range.
std::optional<int> storedInteger(const StoredValue& value);

// Every entry of a store by key, with the store's typed reads and the
// cross-type rule of KeyValueStore. Looking up a string_view key never allocates.
class ValueTable {
 public:
  // The text of the entry, or defaultValue when there is none.
  std::string getString(std::string_view key, std::string_view defaultValue) const;
  // The integer of the entry, or defaultValue when there is none or its text is not an integer.
  int getInteger(std::string_view key, int defaultValue) const;
  // Whether the entry's integer is non-zero, or defaultValue when there is no integer.
  bool getBool(std::string_view key, bool defaultValue) const;

  // Stores value under key, replacing any entry of the key.
  void set(std::string_view key, StoredValue value);
  // The entry of key, or null; valid until the next set.
  const StoredValue* find(std::string_view key) const;

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };

  std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>> entries_;
};

}  // namespace platform
