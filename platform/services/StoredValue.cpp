#include "platform/services/StoredValue.h"

#include <strings.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// The shortest text that reads back as real.
std::string shortestText(double real) {
  std::array<char, 32> buffer{};  // the shortest form of any double fits in 24
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
  // The browser build's C++ library (Emscripten's) has no to_chars for reals: the fewest digits that read back.
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buffer.data(), buffer.size(), "%.*g", digits, real);
    if (std::strtod(buffer.data(), nullptr) == real) break;
  }
  return buffer.data();
#else
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), real);
  return std::string(buffer.data(), result.ptr);
#endif
}

}  // namespace

std::string storedText(const StoredValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const int* integer = std::get_if<int>(&value)) return std::to_string(*integer);
  return shortestText(std::get<double>(value));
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
