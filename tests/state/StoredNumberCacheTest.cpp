#include "state/StoredNumberCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/testing/MemoryStore.h"
#include "state/GameData.h"
#include "tests/platform/LogCapture.h"
#include "tests/support/TestSupport.h"

using platform::BigNumber;

namespace {

constexpr const char* kBalance = GameData::KEY_TOTAL_BALL;
constexpr const char* kMostHeld = GameData::KEY_MAX_BALL;

TEST(StoredNumberCache, WritesTheStoresTextAndReadsBackWhatItWrote) {
  platform::MemoryStore store;
  StoredNumberCache numbers;
  EXPECT_EQ(numbers.read(store, kBalance), BigNumber(0)) << "a missing entry";
  const BigNumber large("123456789012345678901234567890");
  numbers.write(store, kBalance, large);
  EXPECT_EQ(store.getString(kBalance), "123456789012345678901234567890");
  EXPECT_EQ(numbers.read(store, kBalance), large);
  numbers.write(store, kMostHeld, BigNumber(7));
  numbers.write(store, kBalance, large + 1);
  EXPECT_EQ(numbers.read(store, kBalance), large + 1);
  EXPECT_EQ(numbers.read(store, kMostHeld), BigNumber(7));
  EXPECT_EQ(store.getString(kBalance), "123456789012345678901234567891");
  EXPECT_EQ(store.savedTransactions(), 3);
}

// A change the cache did not make, after it read and wrote both entries.
struct ChangeCase {
  const char* name;
  std::function<void(platform::MemoryStore& store)> change;
  const char* balance;
  const char* mostHeld;
};
void PrintTo(const ChangeCase& each, std::ostream* out) { *out << each.name; }

class ChangesElsewhere : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangesElsewhere, AreReadFromTheStoreAtTheNextRead) {
  platform::MemoryStore store;
  StoredNumberCache numbers;
  numbers.write(store, kBalance, BigNumber(500));
  numbers.write(store, kMostHeld, BigNumber(900));
  ASSERT_EQ(numbers.read(store, kBalance), BigNumber(500));
  LogCapture log;
  GetParam().change(store);
  EXPECT_EQ(numbers.read(store, kBalance), BigNumber(std::string_view(GetParam().balance)));
  EXPECT_EQ(numbers.read(store, kMostHeld), BigNumber(std::string_view(GetParam().mostHeld)));
}

INSTANTIATE_TEST_SUITE_P(
    StoredNumberCache, ChangesElsewhere,
    ::testing::Values(
        ChangeCase{"ThatEntry", [](platform::MemoryStore& store) { store.setString(kBalance, "20"); }, "20", "900"},
        ChangeCase{"AnotherEntry", [](platform::MemoryStore& store) { store.setString(kMostHeld, "30"); }, "500",
                   "30"},
        ChangeCase{"AnUnrelatedEntryAndThenThatOne",
                   [](platform::MemoryStore& store) {
                     store.setInteger(GameData::KEY_ERROR_COUNT, 2);
                     store.setString(kBalance, "40");
                   },
                   "40", "900"},
        ChangeCase{"ADamagedText", [](platform::MemoryStore& store) { store.setString(kBalance, "12x"); }, "0",
                   "900"},
        ChangeCase{"AnIntegerEntry", [](platform::MemoryStore& store) { store.setInteger(kBalance, 64); }, "64",
                   "900"},
        ChangeCase{"TheSameTextAgain", [](platform::MemoryStore& store) { store.setString(kBalance, "500"); }, "500",
                   "900"}),
    test_support::ByName{});

TEST(StoredNumberCache, ReadsEachStoreAsItStands) {
  platform::MemoryStore first;
  platform::MemoryStore second;
  second.setString(kBalance, "77");
  StoredNumberCache numbers;
  numbers.write(first, kBalance, BigNumber(11));
  EXPECT_EQ(numbers.read(second, kBalance), BigNumber(77));
  EXPECT_EQ(numbers.read(first, kBalance), BigNumber(11));
}

TEST(StoredNumberCache, AWriteAfterAChangeElsewhereKeepsThatChangesOtherEntries) {
  platform::MemoryStore store;
  StoredNumberCache numbers;
  numbers.write(store, kBalance, BigNumber(1));
  numbers.write(store, kMostHeld, BigNumber(1));
  store.setString(kMostHeld, "5000");
  numbers.write(store, kBalance, BigNumber(2));
  EXPECT_EQ(numbers.read(store, kMostHeld), BigNumber(5000));
  EXPECT_EQ(numbers.read(store, kBalance), BigNumber(2));
}

}  // namespace
