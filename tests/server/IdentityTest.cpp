// Player identities: random, of one form, and nothing else taken for one.
#include <gtest/gtest.h>

#include <bitset>
#include <set>

#include "server/Identity.h"

namespace server {
namespace {

TEST(Identity, NewOnesAre128BitHexAndNeverRepeat) {
  std::set<std::string> seen;
  std::bitset<128> setBits;
  for (int i = 0; i < 2000; ++i) {
    const std::string udid = newIdentity();
    ASSERT_EQ(udid.size(), 32u);
    ASSERT_TRUE(isIdentity(udid)) << udid;
    ASSERT_TRUE(seen.insert(udid).second) << "repeated " << udid;
    for (std::size_t digit = 0; digit < 32; ++digit) {
      const int value = std::stoi(udid.substr(digit, 1), nullptr, 16);
      for (int bit = 0; bit < 4; ++bit) {
        if (value & (1 << bit)) setBits.set(digit * 4 + static_cast<std::size_t>(bit));
      }
    }
  }
  // Every one of the 128 bits varies: no part of the identity is fixed.
  EXPECT_TRUE(setBits.all());
}

TEST(Identity, OnlyTheIssuedFormCounts) {
  EXPECT_TRUE(isIdentity("0123456789abcdef0123456789abcdef"));
  for (const char* text : {"", "0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcdef0",
                           "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcdeg",
                           "0123456789abcdef 123456789abcdef", "' OR 1=1 --' OR 1=1 --' OR 1=1 ",
                           "../../../../../../../../etc/pass"}) {
    EXPECT_FALSE(isIdentity(text)) << text;
  }
}

}  // namespace
}  // namespace server
