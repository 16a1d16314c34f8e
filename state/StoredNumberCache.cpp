/*
 * Holds parsed numbers in a flat list that belongs to one store revision. Reading and writing both
 * start by emptying the list if that revision has moved on, then search it by key.
 */
#include "state/StoredNumberCache.h"

#include "state/StoredNumber.h"

const platform::BigNumber& StoredNumberCache::read(const platform::KeyValueStore& store, std::string_view key) {
  followChanges(store);
  if (Entry* known = find(key)) return known->number;
  entries_.push_back({std::string(key), readStoredNumber(store, key)});
  return entries_.back().number;
}

void StoredNumberCache::write(platform::KeyValueStore& store, std::string_view key,
                              const platform::BigNumber& number) {
  // This has to come before the write: the write moves the revision, and taking that over below
  // would otherwise hide an outside change and leave stale entries.
  followChanges(store);
  writeStoredNumber(store, key, number);
  revision_ = store.revision();
  if (Entry* known = find(key)) {
    known->number = number;
  } else {
    entries_.push_back({std::string(key), number});
  }
}

void StoredNumberCache::followChanges(const platform::KeyValueStore& store) {
  if (store.revision() == revision_) return;
  entries_.clear();
  revision_ = store.revision();
}

StoredNumberCache::Entry* StoredNumberCache::find(std::string_view key) {
  for (Entry& entry : entries_) {
    if (entry.key == key) return &entry;
  }
  return nullptr;
}
