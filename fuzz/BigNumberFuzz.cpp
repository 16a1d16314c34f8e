// The decimal-text parse of BigNumber: any text gives a number or nothing,
// and a number prints back as the text without its leading zeros.
#include <cstdlib>
#include <string_view>

#include "fuzz/FuzzTarget.h"
#include "platform/bignum/BigNumber.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto number = platform::BigNumber::parse(text);
  if (!number) return 0;
  std::string_view digits = text.substr(0, text.size() - 1);
  digits = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
  const std::string expected = std::string(digits) + text.back();
  if (number->toString() != expected) std::abort();
  return 0;
}
