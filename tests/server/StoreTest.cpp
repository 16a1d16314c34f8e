// The storage interface, the same on every backend: identities, the one
// claim per day, the month ranges, the stored schema version.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "StoreBackends.h"
#include "server/Identity.h"
#include "server/Migration.h"
#include "server/StoreOpener.h"
#include "tests/support/TestSupport.h"

namespace server {
namespace {

// 2026-12-23 04:26:40 UTC. It does not decide which day is claimed: the date in ClaimedDay does,
// and claims for November and January pass with this same time.
constexpr std::time_t kNow = 1798000000;

// Runs every test against a new database of each backend, opened through openStore() from its
// address, so the expectations hold for the interface and not for one implementation.
class StoreTest : public testing::TestWithParam<StoreBackend> {
 protected:
  void SetUp() override {
    database_ = GetParam().makeDatabase();
    store_ = openStore(database_->address(), 8);
  }

  // Returns an identity the store already knows, which addClaim() requires.
  std::string newDevice() {
    std::string udid = newIdentity();
    EXPECT_TRUE(store_->addDevice(udid, kNow));
    return udid;
  }

  // Must stay before store_: members are destroyed in reverse order, so the store closes its
  // connections before the database is removed.
  std::unique_ptr<TestDatabase> database_;
  std::unique_ptr<GiftStore> store_;
};

const ClaimedDay kIceCreamDay{{2026, 12, 23}, Gift{GiftKind::icecream, 150, "", "一百五十粒"}};
// The quotes of both kinds and the Chinese text must come back unchanged, which fails if the
// description is pasted into SQL without escaping.
const ClaimedDay kCouponDay{{2026, 12, 24}, Gift{GiftKind::coupon, 0, "xmas.png", "聖誕快樂 'quoted' \"twice\""}};
// A day without a gift can be claimed too, and is stored and listed like the others.
const ClaimedDay kEmptyDay{{2026, 12, 25}, Gift{}};

TEST_P(StoreTest, AnIdentityIsRecordedOnce) {
  const std::string udid = newIdentity();
  EXPECT_TRUE(store_->addDevice(udid, kNow));
  EXPECT_FALSE(store_->addDevice(udid, kNow));
}

TEST_P(StoreTest, ADayIsClaimedOnceAndOnlyByAKnownIdentity) {
  const std::string udid = newDevice();
  EXPECT_EQ(store_->addClaim(udid, kIceCreamDay, kNow), ClaimOutcome::claimed);
  EXPECT_EQ(store_->addClaim(udid, kIceCreamDay, kNow), ClaimOutcome::alreadyClaimed);
  // A different gift on the same day changes nothing: the day is taken.
  EXPECT_EQ(store_->addClaim(udid, ClaimedDay{kIceCreamDay.date, Gift{}}, kNow), ClaimOutcome::alreadyClaimed);
  EXPECT_EQ(store_->addClaim(newIdentity(), kIceCreamDay, kNow), ClaimOutcome::unknownDevice);
  // Another player's claim of the same day is their own.
  EXPECT_EQ(store_->addClaim(newDevice(), kIceCreamDay, kNow), ClaimOutcome::claimed);
  // The stored gift is still the first one, although the refused third call offered a different
  // gift for that day.
  EXPECT_EQ(store_->claims(udid, {2026, 12, 1}, {2026, 12, 31}), std::vector<ClaimedDay>{kIceCreamDay});
}

TEST_P(StoreTest, ClaimsComeBackAsHandedOutWithinTheRangeOldestFirst) {
  const std::string udid = newDevice();
  const std::string other = newDevice();
  const ClaimedDay lastOfNovember{{2026, 11, 30}, Gift{GiftKind::icecream, 1, "", ""}};
  const ClaimedDay firstOfJanuary{{2027, 1, 1}, Gift{GiftKind::icecream, 2, "", ""}};
  // Claimed out of date order, so the sorted result cannot be mere insertion order.
  for (const ClaimedDay& day : {kEmptyDay, firstOfJanuary, kCouponDay, lastOfNovember, kIceCreamDay}) {
    ASSERT_EQ(store_->addClaim(udid, day, kNow), ClaimOutcome::claimed);
  }
  // Lies inside the December range asked for below, so it would show up there if claims were not
  // separated by player.
  ASSERT_EQ(store_->addClaim(other, ClaimedDay{{2026, 12, 2}, Gift{}}, kNow), ClaimOutcome::claimed);
  EXPECT_EQ(store_->claims(udid, {2026, 12, 1}, {2026, 12, 31}),
            (std::vector<ClaimedDay>{kIceCreamDay, kCouponDay, kEmptyDay}));
  // Both ends of a range are included: this one ends on the claimed day, and the January range
  // starts on one.
  EXPECT_EQ(store_->claims(udid, {2026, 11, 1}, {2026, 11, 30}), std::vector<ClaimedDay>{lastOfNovember});
  EXPECT_EQ(store_->claims(udid, {2027, 1, 1}, {2027, 1, 31}), std::vector<ClaimedDay>{firstOfJanuary});
  EXPECT_TRUE(store_->claims(udid, {2026, 10, 1}, {2026, 10, 31}).empty());
  EXPECT_TRUE(store_->claims(newIdentity(), {2026, 12, 1}, {2026, 12, 31}).empty());
}

// All 16 threads try the same day for the same three players, 48 attempts in total. Each player's
// day may be won once, leaving 3 claims and 45 refusals on every run, whichever threads win.
TEST_P(StoreTest, OfManyClaimsOfOneDayAtOnceExactlyOneIsRecorded) {
  const std::vector<std::string> players = {newDevice(), newDevice(), newDevice()};
  constexpr int kThreads = 16;
  std::atomic<int> claimed = 0;
  std::atomic<int> refused = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&] {
      for (const std::string& udid : players) {
        const ClaimOutcome outcome = store_->addClaim(udid, kIceCreamDay, kNow);
        (outcome == ClaimOutcome::claimed ? claimed : refused)++;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(claimed, 3);
  EXPECT_EQ(refused, kThreads * 3 - 3);
}

TEST_P(StoreTest, TheSchemaVersionIsStoredAndReopeningKeepsTheData) {
  EXPECT_EQ(store_->schemaVersion(), latestSchemaVersion());
  const std::string udid = newDevice();
  ASSERT_EQ(store_->addClaim(udid, kCouponDay, kNow), ClaimOutcome::claimed);
  // Closes the store before the database is opened again, so what is read afterwards comes from
  // storage and not from the old object.
  store_.reset();
  store_ = openStore(database_->address(), 2);
  EXPECT_EQ(store_->schemaVersion(), latestSchemaVersion());
  // False here means that the identity recorded before reopening is still known.
  EXPECT_FALSE(store_->addDevice(udid, kNow));
  EXPECT_EQ(store_->claims(udid, {2026, 12, 1}, {2026, 12, 31}), std::vector<ClaimedDay>{kCouponDay});
}

TEST_P(StoreTest, ADatabaseOfANewerSchemaIsRefused) {
  store_.reset();
  // Written past the store, which has no operation for it in these tests. One above the latest
  // version is the smallest value that counts as newer.
  database_->execute("UPDATE schema_version SET version = " + std::to_string(latestSchemaVersion() + 1));
  try {
    openStore(database_->address(), 2);
    // Reached only if openStore() did not throw. FAIL records the failure and returns, so it does
    // not end up in the catch below.
    FAIL() << "opened a database of a newer schema";
  } catch (const StoreError& error) {
    EXPECT_NE(std::string(error.what()).find("newer than this server"), std::string::npos) << error.what();
  }
}

// Each test above runs once per entry of storeBackends(), so a backend added there gets the whole
// set without changes here.
INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, testing::ValuesIn(storeBackends()),
                         test_support::ByName{});

}  // namespace
}  // namespace server
