#pragma once

#include <optional>
#include <string>
#include <variant>

namespace platform {

// One entry of the key-value store. Flags are kept as the integers 0 and 1,
// the same way the save file holds them, so a flag and an integer entry read
// alike before and after a restart. Reals only come from a save edited by
// hand or by another program: the game's setters never make one.
using StoredValue = std::variant<std::string, int, double>;

// The entry as text: a text as it is, an integer as its decimal text, a real
// in its shortest form ("15", "1.5").
std::string storedText(const StoredValue& value);

// An entry read as an integer. A stored number outside int range is cut to
// INT_MIN or INT_MAX, values no table of the game lists, so it falls under a
// table's "any other value"; clamped says that happened.
struct StoredInteger {
  int value;
  bool clamped;
};

// The entry as an integer: an integer as it is, a real with a whole value, or
// a text that is a whole decimal integer (optional '-', digits, nothing else);
// nullopt for anything else.
std::optional<StoredInteger> storedInteger(const StoredValue& value);

// The entry as a flag: an integer or a real, true when non-zero, or a text
// that is "true" or "false" (in any case) or a decimal integer; nullopt for anything else.
std::optional<bool> storedFlag(const StoredValue& value);

}  // namespace platform
