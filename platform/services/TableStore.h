#pragma once

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/services/KeyValueStore.h"
#include "platform/services/ValueTable.h"

namespace platform {

// The part every store shares: entries live in a ValueTable that answers the
// getters, and sets are gathered per transaction (a set outside one is a
// transaction of its own); a set of the value an entry already holds changes
// nothing and saves nothing. A store only says how a finished transaction's
// entries are made durable, and where an unreadable entry is kept.
//
// Grouped transactions (Durability::Grouped) may be saved together, when a
// game runs faster than real time and saving each would cost more than the
// game itself: see groupTransactions(). A group is saved whole, as one save,
// before any other change reaches the store, so the save always holds the
// state between two transactions.
class TableStore : public KeyValueStore {
 public:
  using Clock = std::chrono::steady_clock;

  using KeyValueStore::beginTransaction;
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const final;
  int getInteger(std::string_view key, int defaultValue = 0) const final;
  bool getBool(std::string_view key, bool defaultValue = false) const final;

  void setString(std::string_view key, std::string_view value) final;
  void setInteger(std::string_view key, int value) final;
  void setBool(std::string_view key, bool value) final;

  bool noteUnreadable(std::string_view key) const final;

  std::uint64_t revision() const final { return revision_; }

  void beginTransaction(Durability durability) final;
  void commitTransaction() final;

  // From now on, grouped transactions finished within window of the first
  // one waiting are saved as one, with the first grouped commit after the
  // window or before any other change; a zero window saves each at once.
  void groupTransactions(Clock::duration window);
  // Saves the grouped transactions still waiting (at exit, before a backup).
  void saveGrouped();

 protected:
  using KeySet = std::set<std::string, std::less<>>;

  // Makes the entries of keys durable together; the table already holds them.
  virtual void save(const KeySet& keys) = 0;
  // Whether entries of earlier sets still wait to be made durable (a save
  // failed); the next set saves them even when it changes nothing itself.
  virtual bool savePending() const { return false; }
  // Keeps the text of an entry that could not be read, just before a set of
  // key replaces it; it reaches the save with that set's transaction.
  virtual void keepUnreadable(std::string_view key, const std::string& text) = 0;

  // Any entry may change through it, so it moves the revision on.
  ValueTable& table() {
    revision_ = nextRevision();
    return table_;
  }
  const ValueTable& table() const { return table_; }

 private:
  // The next revision of all the stores of the program.
  static std::uint64_t nextRevision();
  // A set that leaves the table as it is, so there is nothing to save.
  bool unchangedBy(std::string_view key, const StoredValue& value) const;
  void set(std::string_view key, StoredValue value);
  // Logs a line once per key until the key is set again.
  bool firstReport(std::string_view key) const;

  ValueTable table_;
  std::uint64_t revision_ = nextRevision();
  // The outermost open transaction's durability closes into the waiting group or saves at once.
  void closeOutermost();

  // Keys set in the open transaction, saved when the outermost one closes.
  KeySet changed_;
  int depth_ = 0;
  Durability openDurability_ = Durability::AtCommit;
  Clock::duration groupWindow_{};
  // Keys of grouped transactions finished and not saved yet, and when the first of them finished.
  KeySet grouped_;
  std::optional<Clock::time_point> groupStarted_;
  // Keys whose entry did not read, kept aside before they are set.
  mutable KeySet unreadable_;
  // Keys whose number was read clamped and reported.
  mutable KeySet reported_;
};

}  // namespace platform
