/*
 * Checks that a data folder can be claimed by one DataFolderLock at a time, that the claim lasts
 * as long as the object, and that failure shows in state() rather than as an exception.
 */
#include "platform/store/DataFolderLock.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using platform::DataFolderLock;
using State = DataFolderLock::State;

TEST(DataFolderLock, OneClaimAtATimeAndFreeAgainWhenItEnds) {
  TempFolder temp;
  const fs::path folder = temp.path() / "new" / "glacimo";
  {
    const DataFolderLock first(folder);
    EXPECT_EQ(first.state(), State::Held);
    EXPECT_TRUE(fs::is_directory(folder)) << "a missing folder is made";
    const DataFolderLock second(folder);
    EXPECT_EQ(second.state(), State::InUse);
  }
  // Both earlier locks were destroyed at the end of the block.
  const DataFolderLock later(folder);
  EXPECT_EQ(later.state(), State::Held);
}

TEST(DataFolderLock, AFolderThatCannotBeMadeIsUnavailable) {
  TempFolder temp;
  // Leaves a plain file where the lock needs a parent folder.
  std::ofstream(temp.path() / "file") << "x";
  const DataFolderLock lock(temp.path() / "file" / "glacimo");
  EXPECT_EQ(lock.state(), State::Unavailable);
}

}  // namespace
