// The database connections the request threads share.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "server/ConnectionPool.h"

namespace server {
namespace {

// A connection that counts how many are open and can be marked broken.
struct CountedConnection {
  // The counter must outlive the pool, which may still hold connections when it is destroyed; the
  // tests therefore declare it before the pool.
  explicit CountedConnection(std::atomic<int>& open) : open_(open) { ++open_; }
  ~CountedConnection() { --open_; }
  bool healthy() const { return !broken; }

  std::atomic<int>& open_;
  bool broken = false;
};

// Twelve threads take 2400 leases in all from three places, so an opened count of at most 3 also
// proves reuse.
TEST(ConnectionPool, NeverOpensMoreThanItsLimitAndReusesIdleOnes) {
  std::atomic<int> open = 0;
  std::atomic<int> opened = 0;
  std::atomic<int> mostOpen = 0;
  ConnectionPool<CountedConnection> pool(
      [&] {
        ++opened;
        return std::make_unique<CountedConnection>(open);
      },
      3);
  std::vector<std::thread> threads;
  for (int t = 0; t < 12; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        const auto lease = pool.borrow();
        // Read while the lease is still held, so this thread's own connection is in the count.
        const int now = open;
        int most = mostOpen;
        // Raises the maximum without a lock. A failed exchange reloads most with the stored value:
        // with now at 3, finding 2 tries again, while finding 3 ends the loop.
        while (now > most && !mostOpen.compare_exchange_weak(most, now)) {
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_LE(mostOpen, 3);
  EXPECT_LE(opened, 3);
}

TEST(ConnectionPool, ABrokenConnectionIsClosedAndReplaced) {
  std::atomic<int> open = 0;
  int opened = 0;
  ConnectionPool<CountedConnection> pool(
      [&] {
        ++opened;
        return std::make_unique<CountedConnection>(open);
      },
      1);
  // The lease is a temporary that ends with this statement, so the broken connection must be
  // closed on its return, not at the next borrow.
  pool.borrow()->broken = true;
  EXPECT_EQ(open, 0);
  EXPECT_FALSE(pool.borrow()->broken);
  EXPECT_EQ(opened, 2);
  // The second lease has ended too, but its healthy connection stays open in the pool.
  EXPECT_EQ(open, 1);
}

TEST(ConnectionPool, AFailedOpenFreesItsPlace) {
  std::atomic<int> open = 0;
  bool fail = true;
  ConnectionPool<CountedConnection> pool(
      [&]() -> std::unique_ptr<CountedConnection> {
        if (fail) throw std::runtime_error("database down");
        return std::make_unique<CountedConnection>(open);
      },
      1);
  // The opener's exception must reach the borrower.
  EXPECT_THROW(pool.borrow(), std::runtime_error);
  fail = false;
  // The one place is free again: this would wait for ever if it were not.
  EXPECT_TRUE(pool.borrow()->healthy());
}

TEST(ConnectionPool, ATakerThatFindsAConnectionFreeIsNotCountedAsWaiting) {
  std::atomic<int> open = 0;
  ConnectionPool<CountedConnection> pool([&] { return std::make_unique<CountedConnection>(open); }, 2);
  {
    const auto first = pool.borrow();   // opened
    const auto second = pool.borrow();  // opened up to the limit
  }
  // Both leases ended with the block above, so this one needs neither a wait nor a new connection.
  const auto idle = pool.borrow();  // an idle one taken again
  EXPECT_EQ(pool.waits().count, 0U);
  EXPECT_EQ(pool.waits().seconds, 0.0);
}

TEST(ConnectionPool, ATakerThatWaitsForTheOnlyConnectionIsCountedWithItsTime) {
  std::atomic<int> open = 0;
  ConnectionPool<CountedConnection> pool([&] { return std::make_unique<CountedConnection>(open); }, 1);
  constexpr auto kHeld = std::chrono::milliseconds(30);
  // Declared outside the block because it can be joined only after held is returned; joining
  // inside would wait for ever.
  std::thread second;
  {
    const auto held = pool.borrow();
    second = std::thread([&pool] { const auto lease = pool.borrow(); });
    // A wait is counted as it begins, before the connection comes back.
    for (int i = 0; i < 1000 && pool.waits().count == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(pool.waits().count, 1U);
    // The time is added only once the wait is over, so it is still zero while the count is already
    // 1.
    EXPECT_EQ(pool.waits().seconds, 0.0);
    // Starts after the wait was seen to begin, which makes kHeld a sure lower bound for the time
    // checked below.
    std::this_thread::sleep_for(kHeld);
  }
  second.join();
  EXPECT_EQ(pool.waits().count, 1U);
  EXPECT_GE(pool.waits().seconds, std::chrono::duration<double>(kHeld).count());
}

}  // namespace
}  // namespace server
