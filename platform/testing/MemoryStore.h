#pragma once

#include "platform/services/TableStore.h"

namespace platform {

// A key-value store that lives only in memory, for tests and headless runs.
// It follows the same cross-type and transaction rules as the saved store.
class MemoryStore final : public TableStore {
 public:
  // Transactions finished so far; a test sees how a change was grouped.
  int savedTransactions() const { return savedTransactions_; }
  // The keys of the last finished transaction.
  const KeySet& lastSavedKeys() const { return lastSaved_; }

 private:
  void save(const KeySet& keys) override {
    ++savedTransactions_;
    lastSaved_ = keys;
  }

  int savedTransactions_ = 0;
  KeySet lastSaved_;
};

}  // namespace platform
