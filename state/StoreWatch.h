#pragma once

#include <cstdint>

#include "platform/services/KeyValueStore.h"

// Tells a screen whether the saved state changed since it last looked, so
// what it shows of the store is read and formatted again only then, not on
// every frame.
class StoreWatch {
 public:
  // True on the first look and whenever an entry of store changed since the previous look.
  bool changed(const platform::KeyValueStore& store) {
    const std::uint64_t revision = store.revision();
    if (revision == seen_) return false;
    seen_ = revision;
    return true;
  }

 private:
  // No store has revision 0.
  std::uint64_t seen_ = 0;
};
