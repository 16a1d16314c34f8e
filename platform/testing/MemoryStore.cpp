/*
 * Passes typed reads and writes on to the in-memory table, which also receives the default to use
 * for a read.
 */
#include "platform/testing/MemoryStore.h"

namespace platform {

std::string MemoryStore::getString(std::string_view key, std::string_view defaultValue) const {
  return table_.getString(key, defaultValue);
}

int MemoryStore::getInteger(std::string_view key, int defaultValue) const {
  return table_.getInteger(key, defaultValue);
}

bool MemoryStore::getBool(std::string_view key, bool defaultValue) const { return table_.getBool(key, defaultValue); }

void MemoryStore::setString(std::string_view key, std::string_view value) { table_.set(key, std::string(value)); }

void MemoryStore::setInteger(std::string_view key, int value) { table_.set(key, value); }

// Flags share the integer form: true is stored as 1 and false as 0.
void MemoryStore::setBool(std::string_view key, bool value) { table_.set(key, value ? 1 : 0); }

}  // namespace platform
