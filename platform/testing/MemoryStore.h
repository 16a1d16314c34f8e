#pragma once

#include <string>
#include <utility>
#include <vector>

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
  // Each unreadable entry kept aside before a set replaced it: key and old text, in order.
  const std::vector<std::pair<std::string, std::string>>& keptUnreadable() const { return kept_; }

 private:
  void save(const KeySet& keys) override {
    ++savedTransactions_;
    lastSaved_ = keys;
  }
  void keepUnreadable(std::string_view key, const std::string& text) override { kept_.emplace_back(key, text); }

  int savedTransactions_ = 0;
  KeySet lastSaved_;
  std::vector<std::pair<std::string, std::string>> kept_;
};

}  // namespace platform
