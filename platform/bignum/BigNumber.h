#pragma once

#include <gmp.h>

#include <compare>
#include <concepts>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// An arbitrary-precision unsigned integer. It can never be negative:
// subtracting a larger number, dividing by zero or building one from a
// negative integer is a programming error and throws std::logic_error.
class BigNumber {
 public:
  // Zero.
  BigNumber() noexcept { mpz_init(value_); }

  // The value of a non-negative built-in integer; negative values throw std::logic_error.
  // Implicit, so that game arithmetic such as `price * 100` reads naturally.
  template <std::integral Integer>
    requires(!std::same_as<Integer, bool> && sizeof(Integer) <= sizeof(unsigned long))
  BigNumber(Integer value) : BigNumber() {
    if constexpr (std::is_signed_v<Integer>) {
      if (value < 0) throw std::logic_error("BigNumber cannot hold a negative value");
    }
    mpz_set_ui(value_, static_cast<unsigned long>(value));
  }

  // The value of plain decimal text; any other text is a programming error and
  // throws std::invalid_argument (use parse() for text from outside the program).
  explicit BigNumber(std::string_view decimal);

  BigNumber(const BigNumber& other) { mpz_init_set(value_, other.value_); }
  BigNumber(BigNumber&& other) noexcept : BigNumber() { mpz_swap(value_, other.value_); }
  BigNumber& operator=(const BigNumber& other);
  BigNumber& operator=(BigNumber&& other) noexcept;
  ~BigNumber() { mpz_clear(value_); }

  // The value of text made only of the digits 0-9 (at least one), else nothing.
  static std::optional<BigNumber> parse(std::string_view decimal);

  // Decimal digits without sign, separators or leading zeros; "0" for zero.
  std::string toString() const;

  BigNumber& operator+=(const BigNumber& other);
  // Throws std::logic_error when other is larger than this number.
  BigNumber& operator-=(const BigNumber& other);
  BigNumber& operator*=(const BigNumber& other);
  // Integer quotient; throws std::logic_error when other is zero.
  BigNumber& operator/=(const BigNumber& other);
  // Remainder of the integer quotient; throws std::logic_error when other is zero.
  BigNumber& operator%=(const BigNumber& other);

  friend BigNumber operator+(BigNumber left, const BigNumber& right) { return left += right; }
  friend BigNumber operator-(BigNumber left, const BigNumber& right) { return left -= right; }
  friend BigNumber operator*(BigNumber left, const BigNumber& right) { return left *= right; }
  friend BigNumber operator/(BigNumber left, const BigNumber& right) { return left /= right; }
  friend BigNumber operator%(BigNumber left, const BigNumber& right) { return left %= right; }

  friend bool operator==(const BigNumber& left, const BigNumber& right) {
    return mpz_cmp(left.value_, right.value_) == 0;
  }
  friend std::strong_ordering operator<=>(const BigNumber& left, const BigNumber& right) {
    return mpz_cmp(left.value_, right.value_) <=> 0;
  }

  // Writes the decimal text, e.g. for test failure messages.
  friend std::ostream& operator<<(std::ostream& out, const BigNumber& number);

 private:
  mpz_t value_;
};

}  // namespace platform
