#include "platform/services/TableStore.h"

#include "platform/services/Log.h"

namespace platform {

std::string TableStore::getString(std::string_view key, std::string_view defaultValue) const {
  return table_.getString(key, defaultValue);
}

int TableStore::getInteger(std::string_view key, int defaultValue) const {
  return table_.getInteger(key, defaultValue);
}

bool TableStore::getBool(std::string_view key, bool defaultValue) const { return table_.getBool(key, defaultValue); }

void TableStore::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

void TableStore::setInteger(std::string_view key, int value) { set(key, value); }

void TableStore::setBool(std::string_view key, bool value) { set(key, value ? 1 : 0); }

void TableStore::beginTransaction() { ++depth_; }

void TableStore::commitTransaction() {
  if (depth_ == 0) {
    log("store: a commit without an open transaction was ignored");
    return;
  }
  if (--depth_ > 0 || changed_.empty()) return;
  save(changed_);
  changed_.clear();
}

void TableStore::set(std::string_view key, StoredValue value) {
  table_.set(key, std::move(value));
  if (!changed_.contains(key)) changed_.emplace(key);
  if (depth_ > 0) return;
  save(changed_);
  changed_.clear();
}

}  // namespace platform
