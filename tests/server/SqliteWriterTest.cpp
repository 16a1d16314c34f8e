// The SQLite store's writing side: writes made together on one connection,
// a failed write leaving nothing behind, and the write-ahead log copied back
// into the file while the store stays open.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "server/Identity.h"
#include "server/SqliteGiftStore.h"
#include "server/SqliteWriter.h"
#include "tests/platform/TempFolder.h"

namespace server {
namespace {

constexpr std::time_t kNow = 1798000000;

class SqliteWriterTest : public testing::Test {
 protected:
  std::filesystem::path file() const { return folder_.path() / "gifts.db"; }

  TempFolder folder_;
};

TEST_F(SqliteWriterTest, AFailedWriteKeepsNothingAndTheWriterGoesOn) {
  SqliteWriter writer(std::make_unique<SqliteConnection>(file()));
  const std::string lost = newIdentity();
  EXPECT_THROW(writer.write([&](SqliteConnection& connection) {
    connection.insertDevice(lost, kNow);
    throw StoreError("the disk is full");
  }),
               StoreError);
  const std::string kept = newIdentity();
  bool added = false;
  writer.write([&](SqliteConnection& connection) { added = connection.insertDevice(kept, kNow); });
  EXPECT_TRUE(added);

  SqliteConnection reader(file());
  EXPECT_FALSE(reader.hasDevice(lost));
  EXPECT_TRUE(reader.hasDevice(kept));
}

TEST_F(SqliteWriterTest, WritesFromManyThreadsAtOnceAreEachCommittedAndAnswered) {
  SqliteWriter writer(std::make_unique<SqliteConnection>(file()));
  constexpr int kThreads = 16;
  constexpr int kWritesEach = 25;
  std::vector<std::vector<std::string>> devices(kThreads);
  std::atomic<int> answeredAsAdded = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kWritesEach; ++i) {
        const std::string udid = newIdentity();
        bool added = false;
        writer.write([&](SqliteConnection& connection) { added = connection.insertDevice(udid, kNow); });
        if (added) ++answeredAsAdded;
        devices[static_cast<std::size_t>(t)].push_back(udid);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(answeredAsAdded, kThreads * kWritesEach);
  SqliteConnection reader(file());
  for (const auto& mine : devices) {
    for (const auto& udid : mine) EXPECT_TRUE(reader.hasDevice(udid)) << udid;
  }
}

TEST_F(SqliteWriterTest, TheLogIsCopiedBackWhileTheStoreStaysOpenAndStaysBoundedUnderAStreamOfWrites) {
  SqliteGiftStore store(file(), 2);
  const auto emptySize = std::filesystem::file_size(file());
  // Claims of about three pages each from a few players at once: a steady
  // stream of commits, well past the log length that asks for a checkpoint.
  const std::string longDescription(3000, 'x');
  constexpr int kPlayers = 4;
  constexpr int kClaimsEach = 500;
  std::vector<std::thread> players;
  for (int p = 0; p < kPlayers; ++p) {
    players.emplace_back([&] {
      const std::string udid = newIdentity();
      ASSERT_TRUE(store.addDevice(udid, kNow));
      for (int i = 0; i < kClaimsEach; ++i) {
        const CivilDate day{2000 + i / (12 * 28), 1 + i / 28 % 12, 1 + i % 28};
        const ClaimedDay claim{day, Gift{GiftKind::coupon, 0, "a.png", longDescription}};
        ASSERT_EQ(store.addClaim(udid, claim, kNow), ClaimOutcome::claimed);
      }
    });
  }
  for (auto& player : players) player.join();
  // Only a checkpoint writes claims into the file itself, and the store never runs one inside a commit.
  const auto claimBytes = static_cast<std::uintmax_t>(kPlayers * kClaimsEach) * longDescription.size();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::filesystem::file_size(file()) < emptySize + claimBytes && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GE(std::filesystem::file_size(file()), emptySize + claimBytes);
  // The log started again from its beginning on the way instead of growing with the stream (about 6,000
  // pages were written; the writer waits for a whole checkpoint at 4,000).
  const std::filesystem::path log = file().string() + "-wal";
  EXPECT_LT(std::filesystem::file_size(log), std::uintmax_t{4500} * (4096 + 24));
}

}  // namespace
}  // namespace server
