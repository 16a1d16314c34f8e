#pragma once

#include "platform/services/KeyValueStore.h"
#include "platform/services/RecursiveMutex.h"

// One whole change of the saved game. For its lifetime it holds
// GameData::s_mutex and one store transaction, so every entry a
// read-modify-write sets (a balance with its statistics, a price with the
// level it bought) reaches the save together or not at all. Scopes nest:
// the lock is re-entrant and only the outermost scope commits.
//
//   const StateChange change;
//   platform::KeyValueStore& store = change.store();
class StateChange {
 public:
  // Takes the lock, then opens a transaction on the game's store.
  StateChange() : StateChange(platform::Durability::AtCommit) {}
  // The same, for a change that may reach the save later, grouped (a production tick).
  explicit StateChange(platform::Durability durability);
  // Commits the transaction, then releases the lock.
  ~StateChange();
  StateChange(const StateChange&) = delete;
  StateChange& operator=(const StateChange&) = delete;

  // The store the change writes to.
  platform::KeyValueStore& store() const { return store_; }

 private:
  platform::RecursiveLock lock_;
  platform::KeyValueStore& store_;
};
