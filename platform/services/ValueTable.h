#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/services/StoredValue.h"

namespace platform {

// Every entry of a store by key. Looking up a string_view key never allocates.
class ValueTable {
 public:
  // Stores value under key, replacing any entry of the key.
  void set(std::string_view key, StoredValue value);
  // The entry of key, or null; valid until the next set.
  const StoredValue* find(std::string_view key) const;
  // How many entries there are.
  std::size_t size() const { return entries_.size(); }

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };

  std::unordered_map<std::string, StoredValue, KeyHash, std::equal_to<>> entries_;
};

}  // namespace platform
