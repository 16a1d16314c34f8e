#pragma once

#include <string>
#include <vector>

#include "platform/services/ValueTable.h"

namespace platform {

// What the game keeps under a key, for checking a save before it is used.
enum class StoredKind {
  Text,     // any entry reads as text
  Integer,  // a whole number within the integer range
  Flag,     // a number, "true"/"false" or a decimal integer text
  Digits,   // plain decimal digits, such as a big number or Unix seconds
};

// One key the game knows and the kind of entry it keeps there.
struct KnownEntry {
  std::string key;
  StoredKind kind;
};

// The keys a game keeps in its save, handed to the store by the program that
// runs it, so the store can tell a save it can play from a damaged or foreign one.
class SaveSchema {
 public:
  SaveSchema() = default;
  explicit SaveSchema(std::vector<KnownEntry> entries) : entries_(std::move(entries)) {}

  const std::vector<KnownEntry>& entries() const { return entries_; }

  // Why table is not a save of this game: one text per known entry that does
  // not read as its kind, or one saying that none of its entries is known;
  // empty when it is (a table without entries is a fresh save).
  std::vector<std::string> problems(const ValueTable& table) const;

 private:
  std::vector<KnownEntry> entries_;
};

}  // namespace platform
