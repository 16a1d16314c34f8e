#include "platform/services/TableStore.h"

#include <atomic>

#include "platform/services/Log.h"

namespace platform {

std::uint64_t TableStore::nextRevision() {
  // Counted across stores, so a screen that looked at one store never takes another for it.
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

std::string TableStore::getString(std::string_view key, std::string_view defaultValue) const {
  const StoredValue* value = table_.find(key);
  return value ? storedText(*value) : std::string(defaultValue);
}

int TableStore::getInteger(std::string_view key, int defaultValue) const {
  const StoredValue* value = table_.find(key);
  if (!value) return defaultValue;
  const std::optional<StoredInteger> integer = storedInteger(*value);
  if (!integer) {
    if (noteUnreadable(key)) {
      log("stored value of \"%.*s\" is not an integer (\"%s\"); reading it as %d", static_cast<int>(key.size()),
          key.data(), storedText(*value).c_str(), defaultValue);
    }
    return defaultValue;
  }
  if (integer->clamped && firstReport(key)) {
    log("stored value of \"%.*s\" (%s) is beyond the integer range; reading it as %d", static_cast<int>(key.size()),
        key.data(), storedText(*value).c_str(), integer->value);
  }
  return integer->value;
}

bool TableStore::getBool(std::string_view key, bool defaultValue) const {
  const StoredValue* value = table_.find(key);
  if (!value) return defaultValue;
  const std::optional<bool> flag = storedFlag(*value);
  if (!flag && noteUnreadable(key)) {
    log("stored value of \"%.*s\" is not a flag (\"%s\"); reading it as %s", static_cast<int>(key.size()), key.data(),
        storedText(*value).c_str(), defaultValue ? "true" : "false");
  }
  return flag.value_or(defaultValue);
}

void TableStore::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

void TableStore::setInteger(std::string_view key, int value) { set(key, value); }

void TableStore::setBool(std::string_view key, bool value) { set(key, value ? 1 : 0); }

bool TableStore::noteUnreadable(std::string_view key) const {
  if (unreadable_.contains(key)) return false;
  unreadable_.emplace(key);
  return true;
}

bool TableStore::firstReport(std::string_view key) const {
  if (reported_.contains(key)) return false;
  reported_.emplace(key);
  return true;
}

void TableStore::beginTransaction(Durability durability) {
  if (depth_++ > 0) return;
  openDurability_ = durability;
  // Before this change's first set, so the group is saved as it stood.
  if (durability == Durability::AtCommit) saveGrouped();
}

void TableStore::commitTransaction() {
  if (depth_ == 0) {
    log("store: a commit without an open transaction was ignored");
    return;
  }
  if (--depth_ > 0) return;
  closeOutermost();
}

void TableStore::closeOutermost() {
  if (openDurability_ == Durability::AtCommit || groupWindow_ == Clock::duration::zero()) {
    if (changed_.empty()) return;
    save(changed_);
    changed_.clear();
    return;
  }
  grouped_.merge(changed_);
  changed_.clear();
  if (grouped_.empty()) return;
  const Clock::time_point now = Clock::now();
  if (!groupStarted_) groupStarted_ = now;
  if (now - *groupStarted_ >= groupWindow_) saveGrouped();
}

void TableStore::groupTransactions(Clock::duration window) {
  saveGrouped();
  groupWindow_ = window;
}

void TableStore::saveGrouped() {
  groupStarted_.reset();
  if (grouped_.empty()) return;
  save(grouped_);
  grouped_.clear();
}

bool TableStore::unchangedBy(std::string_view key, const StoredValue& value) const {
  // An entry noted unreadable is kept aside by its next set, and a save that
  // failed is retried by the next set, even one that changes nothing.
  const StoredValue* stored = table_.find(key);
  return stored && *stored == value && !unreadable_.contains(key) && !savePending();
}

void TableStore::set(std::string_view key, StoredValue value) {
  // The tick sets the balance and its statistic ten times a second, to the
  // same values while nothing is produced: such a set has nothing to save.
  if (unchangedBy(key, value)) return;
  // Both sets are nearly always empty: the balance's set every tick costs no search.
  if (!unreadable_.empty()) {
    if (const auto noted = unreadable_.find(key); noted != unreadable_.end()) {
      if (const StoredValue* old = table_.find(key)) keepUnreadable(key, storedText(*old));
      unreadable_.erase(noted);
    }
  }
  if (!reported_.empty()) {
    if (const auto noted = reported_.find(key); noted != reported_.end()) reported_.erase(noted);
  }
  // A lone set is a change of its own: the waiting group goes first, as it stood.
  if (depth_ == 0) saveGrouped();
  table_.set(key, std::move(value));
  revision_ = nextRevision();
  if (!changed_.contains(key)) changed_.emplace(key);
  if (depth_ > 0) return;
  save(changed_);
  changed_.clear();
}

}  // namespace platform
