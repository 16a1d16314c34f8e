#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// When a finished transaction must be in the save.
enum class Durability {
  // Before its commit returns: every change the player makes.
  AtCommit,
  // Possibly later, saved whole together with the transactions of its kind
  // that follow it, where the store groups them (see
  // TableStore::groupTransactions): the game's own production ticks.
  Grouped,
};

// The game's persistent state: text, integer and flag entries by key.
// Every setter is durable once it returns (a set of the value an entry already
// holds has nothing to write); getters are served from memory.
// Reading an entry stored under another type (see StoredValue.h): an integer
// read takes an integer, a real with a whole value or a decimal integer text,
// a number beyond int range reading as INT_MIN or INT_MAX; a flag read takes
// any number (non-zero is true), "true"/"false" or a decimal integer text; a
// text read gives a number's decimal text. An entry that does not read gives
// the default and one log line until the key is set again, and its old value
// is kept aside (where the store can) before that set replaces it.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  // The text stored under key, or defaultValue when there is none.
  virtual std::string getString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  // The integer stored under key, or defaultValue when there is none.
  virtual int getInteger(std::string_view key, int defaultValue = 0) const = 0;
  // The flag stored under key, or defaultValue when there is none.
  virtual bool getBool(std::string_view key, bool defaultValue = false) const = 0;

  // Stores a text entry, replacing any entry of the key.
  virtual void setString(std::string_view key, std::string_view value) = 0;
  // Stores an integer entry, replacing any entry of the key.
  virtual void setInteger(std::string_view key, int value) = 0;
  // Stores a flag entry, replacing any entry of the key.
  virtual void setBool(std::string_view key, bool value) = 0;

  // Notes that the entry of key cannot be read as what the game keeps there,
  // so the caller goes on with a default: the next set of key first keeps the
  // old entry aside. True the first time since the key was last set, so the
  // caller logs its own line once. Const: no entry changes.
  virtual bool noteUnreadable(std::string_view key) const = 0;

  // A number that moves on with every set that changes an entry, never the
  // same in two stores: while it stays put, every getter answers as before.
  virtual std::uint64_t revision() const = 0;

  // Opens a transaction: until the matching commitTransaction() every set is
  // seen by the getters at once and reaches the save together with the
  // others, all of them or none. Transactions nest; the outermost commits,
  // and its durability is the one of the whole.
  virtual void beginTransaction(Durability durability) = 0;
  void beginTransaction() { beginTransaction(Durability::AtCommit); }
  // Closes the innermost open transaction; closing the outermost saves its sets.
  virtual void commitTransaction() = 0;
};

}  // namespace platform
