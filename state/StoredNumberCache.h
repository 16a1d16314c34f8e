#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bignum/BigNumber.h"
#include "platform/services/KeyValueStore.h"

// The BigNumber entries a part of the game reads and writes again and again
// (the production tick's balance and statistics), kept as numbers beside the
// store's text: while the store has changed only through this cache, an
// entry is parsed once and never read back after it was written. Any other
// change of the store, or another store, is seen by its revision, and every
// entry is read again from the store's text.
class StoredNumberCache {
 public:
  // The entry of key as readStoredNumber reads it (a missing one is zero); valid until the next call.
  const platform::BigNumber& read(const platform::KeyValueStore& store, std::string_view key);
  // Stores number under key as writeStoredNumber does, and keeps it.
  void write(platform::KeyValueStore& store, std::string_view key, const platform::BigNumber& number);

 private:
  struct Entry {
    std::string key;
    platform::BigNumber number;
  };

  // Forgets every entry when store changed other than through the cache since it last looked.
  void followChanges(const platform::KeyValueStore& store);
  Entry* find(std::string_view key);

  std::vector<Entry> entries_;
  // The store's revision the entries hold for; no store has revision 0.
  std::uint64_t revision_ = 0;
};
