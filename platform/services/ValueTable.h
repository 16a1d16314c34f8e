#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/StoredValue.h"

namespace platform {

// Every entry of a store by key. Looking up a string_view key never
// allocates; the game looks up a dozen keys every frame, so the table is one
// array probed from the key's hash, each entry holding its hash beside it.
class ValueTable {
 public:
  // Stores value under key, replacing any entry of the key.
  void set(std::string_view key, StoredValue value);
  // The entry of key, or null; valid until the next set.
  const StoredValue* find(std::string_view key) const;
  // How many entries there are.
  std::size_t size() const { return size_; }

 private:
  struct Slot {
    std::size_t hash = 0;
    bool used = false;
    std::string key;
    StoredValue value;
  };

  static std::size_t hashOf(std::string_view key);
  // The slot holding key, or the free slot where it would go; the array is never full.
  std::size_t slotOf(std::string_view key, std::size_t hash) const;
  // Doubles the array, keeping every entry.
  void grow();

  // A power of two long, at most half used, or empty before the first set.
  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace platform
