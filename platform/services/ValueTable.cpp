#include "platform/services/ValueTable.h"

#include <charconv>

namespace platform {

std::string storedText(const StoredValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return std::to_string(std::get<int>(value));
}

std::optional<int> storedInteger(const StoredValue& value) {
  if (const int* integer = std::get_if<int>(&value)) return *integer;
  const std::string& text = std::get<std::string>(value);
  int parsed = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no '+', no spaces and reports overflow, which is the rule we want.
  const auto [stop, error] = std::from_chars(text.data(), end, parsed);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return parsed;
}

std::string ValueTable::getString(std::string_view key, std::string_view defaultValue) const {
  const StoredValue* value = find(key);
  return value ? storedText(*value) : std::string(defaultValue);
}

int ValueTable::getInteger(std::string_view key, int defaultValue) const {
  const StoredValue* value = find(key);
  return value ? storedInteger(*value).value_or(defaultValue) : defaultValue;
}

bool ValueTable::getBool(std::string_view key, bool defaultValue) const {
  const StoredValue* value = find(key);
  if (!value) return defaultValue;
  const std::optional<int> integer = storedInteger(*value);
  return integer ? *integer != 0 : defaultValue;
}

void ValueTable::set(std::string_view key, StoredValue value) {
  // Assigning in place keeps the hot path (the balance, every tick) free of key copies.
  if (auto found = entries_.find(key); found != entries_.end()) {
    found->second = std::move(value);
  } else {
    entries_.emplace(std::string(key), std::move(value));
  }
}

const StoredValue* ValueTable::find(std::string_view key) const {
  const auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : &found->second;
}

}  // namespace platform
