/*
 * Wraps GMP integers in a value type that stays at zero or above. Text enters through one digit
 * check, shared by the throwing constructor and parse(), and leaves through toString(), which the
 * stream operator and the subtraction error also use. Arithmetic works in place on value_, with
 * the checks made before the number is touched, so a refused operation leaves it unchanged.
 */
#include "platform/bignum/BigNumber.h"

#include <algorithm>
#include <ostream>
#include <vector>

namespace platform {

namespace {

// GMP's own parser also accepts a minus sign and white space, so this stricter check is what keeps
// "-5" and "1 2" out.
bool isPlainDecimal(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void requireNonZero(const mpz_t divisor) {
  if (mpz_sgn(divisor) == 0) throw std::logic_error("BigNumber division by zero");
}

}  // namespace

BigNumber::BigNumber(std::string_view decimal) : BigNumber() {
  if (!isPlainDecimal(decimal)) {
    throw std::invalid_argument("BigNumber text is not a plain decimal number: \"" + std::string(decimal) + "\"");
  }
  // mpz_set_str needs a terminated string; the view may not be.
  const std::string terminated(decimal);
  // The result code is ignored because text of digits alone cannot fail in base 10; "007" becomes
  // 7.
  mpz_set_str(value_, terminated.c_str(), 10);
}

BigNumber& BigNumber::operator=(const BigNumber& other) {
  mpz_set(value_, other.value_);
  return *this;
}

BigNumber& BigNumber::operator=(BigNumber&& other) noexcept {
  // Swapping avoids allocation; the source keeps this number's former value until it is destroyed
  // or reassigned.
  mpz_swap(value_, other.value_);
  return *this;
}

std::optional<BigNumber> BigNumber::parse(std::string_view decimal) {
  if (!isPlainDecimal(decimal)) return std::nullopt;
  return BigNumber(decimal);
}

std::string BigNumber::toString() const {
  // mpz_sizeinbase may overstate the digit count by one; the sign slot and
  // the terminator take the rest.
  std::vector<char> buffer(mpz_sizeinbase(value_, 10) + 2);
  mpz_get_str(buffer.data(), 10, value_);
  return std::string(buffer.data());
}

BigNumber& BigNumber::operator+=(const BigNumber& other) {
  mpz_add(value_, value_, other.value_);
  return *this;
}

BigNumber& BigNumber::operator-=(const BigNumber& other) {
  if (mpz_cmp(value_, other.value_) < 0) {
    throw std::logic_error("BigNumber subtraction would go below zero: " + toString() + " - " + other.toString());
  }
  mpz_sub(value_, value_, other.value_);
  return *this;
}

BigNumber& BigNumber::operator*=(const BigNumber& other) {
  mpz_mul(value_, value_, other.value_);
  return *this;
}

BigNumber& BigNumber::operator/=(const BigNumber& other) {
  requireNonZero(other.value_);
  // With no negative operands, truncation equals rounding down: 17 / 5 gives 3, and %= gives 2.
  mpz_tdiv_q(value_, value_, other.value_);
  return *this;
}

BigNumber& BigNumber::operator%=(const BigNumber& other) {
  requireNonZero(other.value_);
  mpz_tdiv_r(value_, value_, other.value_);
  return *this;
}

std::ostream& operator<<(std::ostream& out, const BigNumber& number) { return out << number.toString(); }

}  // namespace platform
