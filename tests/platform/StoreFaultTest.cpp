#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/store/SqliteStore.h"
#include "tests/platform/FailingVfs.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempFolder.h"

// Every file operation under the store fails, once or from then on, at each
// position of a recorded game: the game goes on from memory, and the file
// afterwards holds each change whole, the one before the failure or a later
// one, never a mix, and never less than what an earlier session saved.

namespace {

constexpr int kSavedBefore = 6;
constexpr int kLastChange = 12;

// Change n of the recorded game: the balance, a level and the rate, together.
void playChange(platform::SqliteStore& store, int change) {
  store.beginTransaction();
  store.setString("total_ball", std::to_string(change) + "00");
  store.setInteger("row_level_0", change);
  store.setString("total_birth", std::to_string(change));
  store.commitTransaction();
}

// The change the file holds, or -1 when its keys do not all come from one change.
int changeInFile(const std::filesystem::path& folder) {
  const platform::SqliteStore store(folder);
  const int level = store.getInteger("row_level_0", -1);
  const bool whole = store.getString("total_ball") == std::to_string(level) + "00" &&
                     store.getString("total_birth") == std::to_string(level);
  return whole ? level : -1;
}

struct Session {
  int changeInFile = -1;
  bool persistent = false;
  bool logged = false;
  bool playedFromMemory = true;
};

// Plays changes 7 to 12 on a copy of the earlier session's save, with the layer failing as set.
Session playFailing(const std::filesystem::path& earlier, FailingVfs& vfs, long position, FailingVfs::Mode mode) {
  const TempFolder copy;
  std::filesystem::copy(earlier, copy.path(), std::filesystem::copy_options::recursive);
  Session session;
  {
    const LogCapture log;
    vfs.failAt(position, mode);
    platform::SqliteStore store(copy.path());
    for (int change = kSavedBefore + 1; change <= kLastChange; ++change) {
      playChange(store, change);
      session.playedFromMemory = session.playedFromMemory && store.getInteger("row_level_0") == change;
    }
    session.persistent = store.persistent();
    session.logged = !log.lines().empty();
  }
  vfs.failAt(0, FailingVfs::Mode::Never);
  session.changeInFile = changeInFile(copy.path());
  for (const auto& entry : std::filesystem::directory_iterator(copy.path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "store.db" || name == "store.db-wal" || name == "store.db-shm")
        << name << ": a failed operation made the save look damaged, at position " << position;
  }
  return session;
}

TEST(StoreFaults, EveryOperationFailingOnceOrForEverLeavesWholeChanges) {
  const TempFolder earlier;
  {
    platform::SqliteStore store(earlier.path());
    for (int change = 1; change <= kSavedBefore; ++change) playChange(store, change);
  }
  FailingVfs vfs;
  // The recorded game without faults: how many operations it makes, and where its last change starts.
  long beforeLastChange = 0;
  {
    const TempFolder copy;
    std::filesystem::copy(earlier.path(), copy.path(), std::filesystem::copy_options::recursive);
    vfs.failAt(0, FailingVfs::Mode::Never);
    platform::SqliteStore store(copy.path());
    for (int change = kSavedBefore + 1; change < kLastChange; ++change) playChange(store, change);
    beforeLastChange = vfs.operations();
  }
  const Session clean = playFailing(earlier.path(), vfs, 0, FailingVfs::Mode::Never);
  const long positions = vfs.operations();
  ASSERT_EQ(clean.changeInFile, kLastChange);
  ASSERT_GT(positions, 2 * (kLastChange - kSavedBefore)) << "the layer sees the store's file operations";

  for (const auto mode : {FailingVfs::Mode::Once, FailingVfs::Mode::FromThenOn}) {
    const char* modeName = mode == FailingVfs::Mode::Once ? "once" : "from then on";
    for (long position = 0; position < positions; ++position) {
      const Session session = playFailing(earlier.path(), vfs, position, mode);
      SCOPED_TRACE(std::string("failing ") + modeName + " at operation " + std::to_string(position));
      EXPECT_TRUE(session.playedFromMemory) << "the game reads every change back while the file fails";
      ASSERT_GE(session.changeInFile, kSavedBefore) << "the file holds a change whole, and no less than was saved";
      ASSERT_LE(session.changeInFile, kLastChange);
      if (session.changeInFile < kLastChange) {
        EXPECT_TRUE(session.logged) << "a change kept from the file is logged";
      }
      if (mode == FailingVfs::Mode::Once && position < beforeLastChange && session.persistent) {
        EXPECT_EQ(session.changeInFile, kLastChange) << "a change that failed once is written with the next one";
      }
    }
  }
  RecordProperty("positions", std::to_string(positions));
  std::printf("store faults: %ld positions, each failing once and from then on\n", positions);
}

}  // namespace
