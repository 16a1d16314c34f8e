#include "platform/services/ValueTable.h"

namespace platform {

void ValueTable::set(std::string_view key, StoredValue value) {
  // Assigning in place keeps the hot path (the balance, every tick) free of key copies.
  if (auto found = entries_.find(key); found != entries_.end()) {
    found->second = std::move(value);
  } else {
    entries_.emplace(std::string(key), std::move(value));
  }
}

const StoredValue* ValueTable::find(std::string_view key) const {
  const auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : &found->second;
}

}  // namespace platform
