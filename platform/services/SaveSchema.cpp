/*
 * Checks a loaded table against the keys and kinds a game lists. problems() looks up each known
 * key, readsAs() tests the value with the same conversions TableStore's getters use, and
 * kindName() words the complaint. A key the table lacks is skipped.
 */
#include "platform/services/SaveSchema.h"

#include <algorithm>

namespace platform {

namespace {

bool readsAs(StoredKind kind, const StoredValue& value) {
  switch (kind) {
    case StoredKind::Text:
      return true;
    case StoredKind::Integer: {
      const std::optional<StoredInteger> integer = storedInteger(value);
      // A clamped reading is refused: the text "3000000000" reads as INT_MAX with clamped set, so
      // it counts as damage here although getInteger() would return it.
      return integer && !integer->clamped;
    }
    case StoredKind::Flag:
      return storedFlag(value).has_value();
    case StoredKind::Digits: {
      const std::string text = storedText(value);
      // Works on the text form, so an integer entry 15 passes while -5 fails on its sign; length
      // is unlimited.
      return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
  }
  return false;
}

const char* kindName(StoredKind kind) {
  switch (kind) {
    case StoredKind::Text: return "a text";
    case StoredKind::Integer: return "an integer";
    case StoredKind::Flag: return "a flag";
    case StoredKind::Digits: return "a decimal number";
  }
  return "?";
}

}  // namespace

std::vector<std::string> SaveSchema::problems(const ValueTable& table) const {
  std::vector<std::string> found;
  std::size_t known = 0;
  for (const KnownEntry& entry : entries_) {
    const StoredValue* value = table.find(entry.key);
    if (!value) continue;
    ++known;
    if (!readsAs(entry.kind, *value)) {
      found.push_back("\"" + entry.key + "\" should be " + kindName(entry.kind) + ", not \"" + storedText(*value) +
                      "\"");
    }
  }
  if (known == 0 && table.size() > 0) {
    found.push_back("none of its " + std::to_string(table.size()) + " entries is one this game keeps");
  }
  return found;
}

}  // namespace platform
