#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <random>
#include <string>

#include "platform/store/SqliteStore.h"
#include "tests/platform/FailingVfs.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempFolder.h"

// The store's sets on the game's thread only append to the write-ahead log:
// the copies back into the save file, with their syncs, happen on the store's
// own thread, the log starts over once they have caught up, and a copy that
// fails loses nothing.

namespace {

namespace fs = std::filesystem;
using platform::SqliteStore;

// Three times the log's length that asks for a copy.
constexpr int kSets = 3000;
// A frame of the log: a page of the save's 1 024 bytes and its header.
constexpr std::uintmax_t kFrameBytes = 1024 + 24;

std::string balanceAt(int set) { return std::to_string(set) + "00"; }

// The balance the save file holds on its own, without its log: what the copies brought back into it.
std::string balanceInFileAlone(const fs::path& folder) {
  const TempFolder alone;
  fs::copy_file(folder / SqliteStore::FILE_NAME, alone.path() / SqliteStore::FILE_NAME);
  return SqliteStore(alone.path()).getString("total_ball", "0");
}

long linesWith(const LogCapture& log, const std::string& text) {
  const std::vector<std::string> lines = log.lines();
  return std::count_if(lines.begin(), lines.end(),
                       [&text](const std::string& line) { return line.find(text) != std::string::npos; });
}

TEST(WalCheckpoints, SetsNeverSyncOnTheGameThreadAndTheLogStartsOver) {
  const TempFolder folder;
  FailingVfs vfs;
  {
    SqliteStore store(folder.path());
    store.setString("total_ball", balanceAt(0));
    const long syncsBefore = vfs.syncsHere();
    for (int set = 1; set <= kSets; ++set) {
      store.setString("total_ball", balanceAt(set));
      // The game sets about ten times a second, so a copy is done long before
      // its next set; sets back to back would never let the copy catch up.
      store.waitForCheckpoints();
    }
    EXPECT_EQ(vfs.syncsHere(), syncsBefore) << "a set synced on the game's thread";
    EXPECT_GT(vfs.syncsElsewhere(), 0) << "the log was copied back on the store's thread";
    EXPECT_LT(fs::file_size(folder.path() / "store.db-wal"), 2 * 1000 * kFrameBytes)
        << "the log started over instead of growing with every set";
    EXPECT_GE(std::stoi(balanceInFileAlone(folder.path())), 1000 * 100) << "the file alone holds a recent set";
  }
  EXPECT_EQ(SqliteStore(folder.path()).getString("total_ball"), balanceAt(kSets));
}

TEST(WalCheckpoints, SetsBackToBackStillKeepTheLogShort) {
  // A game faster than real time, or a burst of changes, sets faster than a copy ends.
  const TempFolder folder;
  SqliteStore store(folder.path());
  const fs::path log = folder.path() / "store.db-wal";
  std::uintmax_t longest = 0;
  for (int set = 1; set <= 10 * kSets; ++set) {
    store.setString("total_ball", balanceAt(set));
    if (set % 50 == 0) longest = std::max(longest, fs::file_size(log));
  }
  EXPECT_GT(longest, 1000 * kFrameBytes) << "the sets filled the log past the length that asks for a copy";
  EXPECT_LT(longest, 5 * 1000 * kFrameBytes) << "the log grew with the sets instead of starting over";
}

// Holds the store's first copy at its first sync until the game's thread has
// made a set, so that set comes during the copy.
class SetDuringACopy {
 public:
  explicit SetDuringACopy(FailingVfs& vfs) {
    vfs.beforeNextSyncElsewhere([this] {
      std::unique_lock lock(mutex_);
      copying_ = true;
      changed_.notify_all();
      changed_.wait_for(lock, std::chrono::seconds(5), [this] { return setMade_; });
    });
  }
  bool copying() {
    const std::lock_guard lock(mutex_);
    return copying_;
  }
  void setMade() {
    {
      const std::lock_guard lock(mutex_);
      setMade_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool copying_ = false;
  bool setMade_ = false;
};

TEST(WalCheckpoints, ASetDuringACopyLeavesTheLogsNewStartToTheStoresThread) {
  const TempFolder folder;
  FailingVfs vfs;
  SetDuringACopy during(vfs);
  {
    SqliteStore store(folder.path());
    int set = 0;
    while (!during.copying() && set < kSets) store.setString("total_ball", balanceAt(++set));
    ASSERT_TRUE(during.copying()) << "the store asked for a copy";
    store.setString("total_ball", balanceAt(++set));
    during.setMade();
    store.waitForCheckpoints();
    // The copy's own write could not start the log over, the set being in it:
    // the log starts over at the next copy, on the store's thread, not at the
    // game's next set.
    const long syncsBefore = vfs.syncsHere();
    for (const int last = set + 300; set < last;) {
      store.setString("total_ball", balanceAt(++set));
      store.waitForCheckpoints();
    }
    EXPECT_EQ(vfs.syncsHere(), syncsBefore) << "a set of the game's started the log over and synced its header";
    EXPECT_LT(fs::file_size(folder.path() / "store.db-wal"), 2 * 1000 * kFrameBytes) << "the log started over";
    EXPECT_GE(std::stoi(balanceInFileAlone(folder.path())), 1000 * 100) << "the file alone holds a recent set";
  }
}

TEST(WalCheckpoints, ACopyThatFailsLosesNoSetIsLoggedOnceAndIsMadeOnceItWorksAgain) {
  // Enough sets after the copies work again for the log to ask for one.
  constexpr int kLastSet = kSets + 200;
  const TempFolder folder;
  FailingVfs vfs;
  const LogCapture log;
  {
    SqliteStore store(folder.path());
    vfs.failElsewhere(true);
    for (int set = 1; set <= kSets; ++set) store.setString("total_ball", balanceAt(set));
    store.waitForCheckpoints();
    store.setString("total_ball", balanceAt(kSets + 1));  // takes the failure the last copy left
    EXPECT_EQ(linesWith(log, "cannot copy the log"), 1) << "one line, not one per set";
    EXPECT_TRUE(store.persistent()) << "a failed copy does not stop the sets";
    EXPECT_GT(fs::file_size(folder.path() / "store.db-wal"), kSets * kFrameBytes) << "the log kept every set";
    EXPECT_EQ(balanceInFileAlone(folder.path()), "0") << "nothing was copied back while copies failed";

    vfs.failElsewhere(false);
    for (int set = kSets + 2; set <= kLastSet; ++set) {
      store.setString("total_ball", balanceAt(set));
      store.waitForCheckpoints();
    }
    EXPECT_GT(std::stoll(balanceInFileAlone(folder.path())), std::stoll(balanceAt(kSets + 1)))
        << "the copy caught up once it worked";
  }
  EXPECT_EQ(SqliteStore(folder.path()).getString("total_ball"), balanceAt(kLastSet));
}

// Sets in a child process until it is killed, each set's number written to
// the pipe once the set has returned.
[[noreturn]] void setUntilKilled(const fs::path& folder, int pipe) {
  SqliteStore store(folder);
  for (int set = 1;; ++set) {
    store.setString("total_ball", balanceAt(set));
    store.waitForCheckpoints();
    if (write(pipe, &set, sizeof set) != sizeof set) _exit(1);
  }
}

TEST(WalCheckpoints, AGameKilledAtAnyMomentOfItsCheckpointsKeepsEverySetThatReturned) {
  const TempFolder folder;
  std::mt19937 random(20261223);
  for (int round = 0; round < 6; ++round) {
    int pipes[2];
    ASSERT_EQ(pipe(pipes), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipes[0]);
      setUntilKilled(folder.path(), pipes[1]);
    }
    close(pipes[1]);
    // Killed after a few thousand sets, wherever it is then: among the
    // checkpoints of the first log or of a log that started over.
    const int target = 1000 + static_cast<int>(random() % 3000);
    int returned = 0;
    for (int set = 0; returned < target && read(pipes[0], &set, sizeof set) == sizeof set;) returned = set;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    for (int set = 0; read(pipes[0], &set, sizeof set) == sizeof set;) returned = set;
    close(pipes[0]);
    SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(returned) + " sets returned");
    ASSERT_GE(returned, target) << "the child set until it was killed";
    const SqliteStore reopened(folder.path());
    const long long saved = std::stoll(reopened.getString("total_ball", "0")) / 100;
    EXPECT_TRUE(saved == returned || saved == returned + 1) << "the save holds set " << saved;
  }
}

}  // namespace
