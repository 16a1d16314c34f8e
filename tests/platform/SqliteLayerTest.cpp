// The SQLite layer the save and the gift server share: its checkpoint thread,
// its busy wait and its write transactions.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/sqlite/CheckpointThread.h"
#include "platform/sqlite/SqliteBusyWait.h"
#include "platform/sqlite/SqliteHandles.h"
#include "platform/sqlite/SqliteWriteTransaction.h"
#include "tests/platform/TempFolder.h"

namespace {

using platform::CheckpointThread;

// A checkpoint that waits, on the thread, until the test lets it end.
class HeldCheckpoints {
 public:
  // Runs on the checkpoint thread. It records its start before it blocks, so waitForRuns can see a
  // checkpoint that has begun but not ended. The wait gives up the mutex, which lets release() and
  // runs() in meanwhile.
  void run(bool wholeLog) {
    std::unique_lock lock(mutex_);
    runs_.push_back(wholeLog);
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
  }
  // Counts checkpoints begun, not finished.
  void waitForRuns(std::size_t count) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return runs_.size() >= count; });
  }
  void release() {
    const std::lock_guard lock(mutex_);
    // Stays set, so checkpoints after the release no longer stop.
    released_ = true;
    changed_.notify_all();
  }
  std::vector<bool> runs() {
    const std::lock_guard lock(mutex_);
    return runs_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<bool> runs_;
  bool released_ = false;
};

TEST(CheckpointThread, AsksMadeWhileOneRunsMakeOneMoreAfterIt) {
  // Declared before the thread, whose callback refers to it, so it is destroyed after the thread
  // object.
  HeldCheckpoints held;
  CheckpointThread thread([&](bool wholeLog) { held.run(wholeLog); });
  EXPECT_FALSE(thread.request());
  // Without this the five asks could come before the first checkpoint has begun, and would then
  // not be asks made during one.
  held.waitForRuns(1);
  for (int ask = 0; ask < 5; ++ask) EXPECT_FALSE(thread.request());
  held.release();
  thread.waitUntilIdle();
  EXPECT_EQ(held.runs().size(), 2u) << "five asks during a checkpoint are one more";
  EXPECT_EQ(thread.made(), 2);
}

TEST(CheckpointThread, CatchingUpWaitsForAWholeLogCheckpointBegunAfterTheAsk) {
  HeldCheckpoints held;
  CheckpointThread thread([&](bool wholeLog) { held.run(wholeLog); });
  thread.request();
  held.waitForRuns(1);
  // catchUp() blocks until its checkpoint is done, so it needs a thread of its own while this one
  // holds the first checkpoint back.
  auto caughtUp = std::async(std::launch::async, [&] { thread.catchUp(); });
  EXPECT_EQ(caughtUp.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout)
      << "the checkpoint underway began before the ask";
  held.release();
  caughtUp.get();
  // request() asks for a checkpoint with wholeLog false, catchUp() for one with true. The first,
  // begun before the ask, does not count for catchUp().
  EXPECT_EQ(held.runs(), (std::vector<bool>{false, true}));
}

TEST(CheckpointThread, WaitingWithNothingAskedReturnsAtOnceAndNoThreadStarts) {
  bool started = false;
  // The second argument starts the thread, which lets a test see whether one is started, or refuse
  // it as the next test does.
  CheckpointThread thread([](bool) {}, [&](std::function<void()> body) {
    started = true;
    return std::thread(std::move(body));
  });
  thread.waitUntilIdle();
  EXPECT_FALSE(started);
  EXPECT_EQ(thread.made(), 0);
}

TEST(CheckpointThread, AThreadThatCannotStartIsSaidAndTriedAgainAtTheNextAsk) {
  int tries = 0;
  // Raised on the checkpoint thread and read on this one, hence atomic.
  std::atomic<int> checkpoints = 0;
  CheckpointThread thread([&](bool) { ++checkpoints; }, [&](std::function<void()> body) {
    // The error std::thread itself throws when the system has no thread to give. Only the first
    // try fails.
    if (++tries == 1) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return std::thread(std::move(body));
  });
  const auto failure = thread.request();
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("no thread"), std::string::npos) << *failure;
  // Must return although the ask led to no checkpoint, or the test would hang here.
  thread.waitUntilIdle();
  EXPECT_EQ(checkpoints, 0);
  EXPECT_FALSE(thread.request());
  thread.waitUntilIdle();
  EXPECT_EQ(checkpoints, 1);
}

class SqliteLayer : public testing::Test {
 protected:
  platform::SqliteConnectionHandle open() {
    // Each call makes a separate connection to the same file, so two of them compete for its locks
    // as two users of the database would.
    platform::SqliteConnectionHandle connection;
    const std::string file = (folder_.path() / "test.db").string();
    EXPECT_EQ(platform::openSqlite(file.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, connection), SQLITE_OK);
    return connection;
  }
  static int run(sqlite3* connection, const char* sql) { return sqlite3_exec(connection, sql, nullptr, nullptr, nullptr); }

 private:
  // A fixture member, so it outlives the connections, which are locals of the test bodies.
  TempFolder folder_;
};

TEST_F(SqliteLayer, ABusyWaitOutlastsALockHeldShortlyAndGivesUpOnOneHeldOn) {
  const auto holder = open();
  const auto waiter = open();
  ASSERT_EQ(run(holder.get(), "CREATE TABLE t(x)"), SQLITE_OK);
  // In a rollback journal the holder's commit would wait for the waiter's
  // read lock, taken for a moment between its tries; the store's logs work ahead.
  ASSERT_EQ(run(holder.get(), "PRAGMA journal_mode=WAL"), SQLITE_OK);
  // The two differ in their last value, 10 s against 1 ms. The lock is held for about 20 ms below,
  // far beyond the one and well within the other.
  static constexpr platform::SqliteBusyWait kPatient{std::chrono::microseconds(100), std::chrono::seconds(10)};
  static constexpr platform::SqliteBusyWait kImpatient{std::chrono::microseconds(100), std::chrono::milliseconds(1)};

  // Takes the write lock at once, before anything is written, so the waiter's INSERT meets a held
  // lock.
  ASSERT_EQ(run(holder.get(), "BEGIN IMMEDIATE"), SQLITE_OK);
  kImpatient.installOn(waiter.get());
  EXPECT_EQ(run(waiter.get(), "INSERT INTO t VALUES(1)"), SQLITE_BUSY);

  kPatient.installOn(waiter.get());
  int committed = SQLITE_ERROR;
  // Until the join, only this thread uses the holder's connection. Joining also makes it sound to
  // read committed, a plain int, afterwards.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    committed = run(holder.get(), "COMMIT");
  });
  EXPECT_EQ(run(waiter.get(), "INSERT INTO t VALUES(2)"), SQLITE_OK);
  release.join();
  EXPECT_EQ(committed, SQLITE_OK);
}

TEST_F(SqliteLayer, AWriteTransactionTakesTheWriteLockAtItsStartAndRollsBackOnlyWhatIsOpen) {
  const auto first = open();
  const auto second = open();
  ASSERT_EQ(run(first.get(), "CREATE TABLE t(x)"), SQLITE_OK);
  // Declared after the connections and so destroyed before them: a prepared statement has to be
  // finalized before its connection closes.
  platform::SqliteWriteTransaction writing;
  platform::SqliteWriteTransaction other;
  ASSERT_EQ(writing.prepare(first.get()), SQLITE_OK);
  ASSERT_EQ(other.prepare(second.get()), SQLITE_OK);

  ASSERT_EQ(writing.begin(), SQLITE_DONE);
  // No busy wait is installed on these connections, so the refusal comes at once.
  EXPECT_EQ(other.begin(), SQLITE_BUSY) << "the first holds the write lock before it writes anything";
  ASSERT_EQ(run(first.get(), "INSERT INTO t VALUES(1)"), SQLITE_OK);
  writing.rollback();
  // Non-zero means autocommit is back on, so no transaction is open any more.
  EXPECT_NE(sqlite3_get_autocommit(first.get()), 0);
  writing.rollback();  // none open: nothing to do

  // The same object begins again after a rollback, without a second prepare().
  ASSERT_EQ(writing.begin(), SQLITE_DONE);
  ASSERT_EQ(run(first.get(), "INSERT INTO t VALUES(2)"), SQLITE_OK);
  ASSERT_EQ(writing.commit(), SQLITE_DONE);
  platform::SqliteStatement count;
  // Read through the other connection, which sees only what was committed. "2" alone shows that
  // the rolled-back row is gone; with both rows the text would hold 1 as well.
  ASSERT_EQ(platform::prepareSqlite(second.get(), "SELECT group_concat(x) FROM t", count), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(count.get()), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(count.get(), 0)), "2");
}

}  // namespace
