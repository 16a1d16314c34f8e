/*
 * Converts a stored text, int or double to the form a caller asks for. An int passes straight
 * through, a double goes to wholeReal() and a text to decimalText(); storedFlag() handles reals
 * and the two words itself, then falls back on storedInteger().
 */
#include "platform/services/StoredValue.h"

#include <strings.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace platform {

namespace {

constexpr int kLowest = std::numeric_limits<int>::min();
constexpr int kHighest = std::numeric_limits<int>::max();

std::optional<StoredInteger> wholeReal(double real) {
  // Infinity equals its own truncation, so the finite test has to catch it; 1.5 fails the second
  // test.
  if (!std::isfinite(real) || std::trunc(real) != real) return std::nullopt;
  // Both range checks come before the cast, because converting a double outside int's range is
  // undefined behaviour.
  if (real < kLowest) return StoredInteger{kLowest, true};
  if (real > kHighest) return StoredInteger{kHighest, true};
  return StoredInteger{static_cast<int>(real), false};
}

std::optional<StoredInteger> decimalText(const std::string& text) {
  int parsed = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no '+' and no spaces, and on overflow still consumes
  // every digit, which tells a long number from a text with letters after it.
  const auto [stop, error] = std::from_chars(text.data(), end, parsed);
  if (stop != end) return std::nullopt;
  // Reached only after digits were consumed, so front() exists: "-99999999999" gives INT_MIN, the
  // same without the sign INT_MAX. An empty text also stops at its end, but with an
  // invalid-argument error that the next check refuses.
  if (error == std::errc::result_out_of_range) return StoredInteger{text.front() == '-' ? kLowest : kHighest, true};
  if (error != std::errc{}) return std::nullopt;
  return StoredInteger{parsed, false};
}

bool isWord(const std::string& text, const char* word) {
  // The lengths are compared first because strcasecmp stops at a NUL, which a std::string may hold
  // in its middle.
  return text.size() == std::char_traits<char>::length(word) && strcasecmp(text.c_str(), word) == 0;
}

}  // namespace

std::string storedText(const StoredValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const int* integer = std::get_if<int>(&value)) return std::to_string(*integer);
  std::array<char, 32> buffer{};  // the shortest form of any double fits in 24
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::get<double>(value));
  return std::string(buffer.data(), result.ptr);
}

std::optional<StoredInteger> storedInteger(const StoredValue& value) {
  if (const int* integer = std::get_if<int>(&value)) return StoredInteger{*integer, false};
  if (const double* real = std::get_if<double>(&value)) return wholeReal(*real);
  return decimalText(std::get<std::string>(value));
}

std::optional<bool> storedFlag(const StoredValue& value) {
  // Reals are settled before storedInteger(), which would refuse a fraction: 0.5 is a true flag.
  if (const double* real = std::get_if<double>(&value)) return *real != 0;
  if (const auto* text = std::get_if<std::string>(&value)) {
    if (isWord(*text, "true")) return true;
    if (isWord(*text, "false")) return false;
  }
  const std::optional<StoredInteger> integer = storedInteger(value);
  if (!integer) return std::nullopt;
  return integer->value != 0;
}

}  // namespace platform
