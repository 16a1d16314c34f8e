/*
 * Keeps entries in one hash array with linear probing. Setting and finding both go through slotOf,
 * which yields the key's own slot or the free one that ends its probe run. Nothing removes an
 * entry, so reaching a free slot proves the key absent.
 */
#include "platform/services/ValueTable.h"

#include <functional>
#include <utility>

namespace platform {

namespace {

constexpr std::size_t kFirstSlots = 64;

}  // namespace

std::size_t ValueTable::hashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }

std::size_t ValueTable::slotOf(std::string_view key, std::size_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t index = hash & mask;; index = (index + 1) & mask) {
    const Slot& slot = slots_[index];
    if (!slot.used || (slot.hash == hash && slot.key == key)) return index;
  }
}

void ValueTable::set(std::string_view key, StoredValue value) {
  const std::size_t hash = hashOf(key);
  if (!slots_.empty()) {
    // Assigning in place keeps the hot path (the balance, every tick) free of key copies.
    if (Slot& slot = slots_[slotOf(key, hash)]; slot.used) {
      slot.value = std::move(value);
      return;
    }
  }
  // Growing before the insert leaves a free slot to end slotOf's loop: the 33rd key turns 64 slots
  // into 128. Positions move with the new mask, so the slot is looked up again.
  if ((size_ + 1) * 2 > slots_.size()) grow();
  slots_[slotOf(key, hash)] = Slot{hash, true, std::string(key), std::move(value)};
  ++size_;
}

const StoredValue* ValueTable::find(std::string_view key) const {
  if (slots_.empty()) return nullptr;
  const Slot& slot = slots_[slotOf(key, hashOf(key))];
  return slot.used ? &slot.value : nullptr;
}

void ValueTable::grow() {
  std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.empty() ? kFirstSlots : slots_.size() * 2));
  for (Slot& entry : old) {
    if (entry.used) slots_[slotOf(entry.key, entry.hash)] = std::move(entry);
  }
}

}  // namespace platform
