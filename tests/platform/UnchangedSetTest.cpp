/*
 * Counts saved transactions and compares revisions around sets that do or do not change an entry.
 * The parameterised cases and the transaction test use a memory store, which reports how many
 * transactions it saved and the keys of the last one. The last test runs a database store over a
 * file system that can be told to fail, then reopens the folder to see what reached the file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/store/SqliteStore.h"
#include "platform/testing/MemoryStore.h"
#include "tests/platform/FailingVfs.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempFolder.h"

// A set of the value an entry already holds changes nothing, so it saves
// nothing: idle play sets the balance to itself ten times a second. Every set
// that changes an entry is saved as before, with the others of its transaction,
// and moves the store's revision on, which screens watch to skip re-reading.

namespace {

using platform::MemoryStore;

struct SetCase {
  const char* name;
  // Leaves the entry absent when it does nothing, which is a state of its own.
  std::function<void(MemoryStore&)> before;  // the entry as saved
  std::function<void(MemoryStore&)> set;     // the set that follows
  bool saves;
};
void PrintTo(const SetCase& each, std::ostream* out) { *out << each.name; }

class SetOverAnEntry : public testing::TestWithParam<SetCase> {};

TEST_P(SetOverAnEntry, SavesOnlyWhenTheEntryChanges) {
  MemoryStore store;
  GetParam().before(store);
  // Read after the entry is prepared, since preparing it may save a transaction too.
  const int before = store.savedTransactions();
  GetParam().set(store);
  // Outside a transaction a changing set is saved by itself, so the count rises by exactly one.
  EXPECT_EQ(store.savedTransactions(), before + (GetParam().saves ? 1 : 0));
}

// What counts is the stored value with its type. True over the integer 1 is no change, but the
// integer 0 over the text "0" is one. An absent entry equals neither an empty text nor a zero, so
// setting either of those is saved.
INSTANTIATE_TEST_SUITE_P(
    Store, SetOverAnEntry,
    testing::Values(
        SetCase{"TheSameText", [](MemoryStore& s) { s.setString("total_ball", "500"); },
                [](MemoryStore& s) { s.setString("total_ball", "500"); }, false},
        SetCase{"AnotherText", [](MemoryStore& s) { s.setString("total_ball", "500"); },
                [](MemoryStore& s) { s.setString("total_ball", "501"); }, true},
        SetCase{"TheSameInteger", [](MemoryStore& s) { s.setInteger("fix_mach", 0); },
                [](MemoryStore& s) { s.setInteger("fix_mach", 0); }, false},
        SetCase{"TheSameFlag", [](MemoryStore& s) { s.setBool("mech_error", false); },
                [](MemoryStore& s) { s.setBool("mech_error", false); }, false},
        SetCase{"AFlagOverItsInteger", [](MemoryStore& s) { s.setInteger("mech_error", 1); },
                [](MemoryStore& s) { s.setBool("mech_error", true); }, false},
        SetCase{"AnIntegerOverTheSameNumberAsText", [](MemoryStore& s) { s.setString("fix_mach", "0"); },
                [](MemoryStore& s) { s.setInteger("fix_mach", 0); }, true},
        SetCase{"AnEmptyTextOverNoEntry", [](MemoryStore&) {}, [](MemoryStore& s) { s.setString("first_record", ""); },
                true},
        SetCase{"AZeroOverNoEntry", [](MemoryStore&) {}, [](MemoryStore& s) { s.setInteger("fix_mach", 0); }, true}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(UnchangedSet, ATransactionSavesItsChangedEntriesTogetherAndNoneWhenNothingChanged) {
  MemoryStore store;
  store.setString("total_ball", "500");
  store.setString("auto_ball", "100");
  const int before = store.savedTransactions();

  store.beginTransaction();
  store.setString("auto_ball", "100");
  store.setString("total_ball", "500");
  store.commitTransaction();
  EXPECT_EQ(store.savedTransactions(), before) << "a tick that produced nothing";

  // Three keys change here, and total_ball is set twice to 510. The second set changes nothing,
  // and the commit still makes one save that names each key once.
  store.beginTransaction();
  store.setString("auto_ball", "110");
  store.setString("total_ball", "510");
  store.setBool("mech_error", false);
  store.setString("total_ball", "510");
  store.commitTransaction();
  EXPECT_EQ(store.savedTransactions(), before + 1);
  EXPECT_EQ(store.lastSavedKeys(), (std::set<std::string, std::less<>>{"auto_ball", "mech_error", "total_ball"}));
}

TEST(UnchangedSet, LeavesTheRevisionWhereAChangeMovesItOn) {
  MemoryStore store;
  MemoryStore other;
  EXPECT_NE(store.revision(), other.revision()) << "two stores never share a revision";
  store.setString("total_ball", "500");
  // Taken after the first set, so the set that follows has the same value to compare with.
  const std::uint64_t changed = store.revision();
  store.setString("total_ball", "500");
  EXPECT_EQ(store.getString("total_ball"), "500");
  EXPECT_EQ(store.revision(), changed) << "an unchanged set and a read";
  store.beginTransaction();
  store.setString("total_ball", "510");
  // The revision moves with the set itself and does not wait for the commit, so a screen that
  // checks it inside a transaction reads again.
  EXPECT_NE(store.revision(), changed) << "seen at once inside a transaction, as the getters see it";
  store.commitTransaction();
  const std::uint64_t committed = store.revision();
  other.setString("total_ball", "1");
  // Only a store's own changes move its revision, although no two stores share one.
  EXPECT_EQ(store.revision(), committed) << "another store's change";
}

TEST(UnchangedSet, StillWritesTheChangesOfASaveThatFailed) {
  const TempFolder folder;
  // Declared before the store, so it is destroyed after it and is there for the store's whole
  // life.
  FailingVfs vfs;
  {
    const LogCapture log;
    platform::SqliteStore store(folder.path());
    store.setString("auto_ball", "100");
    vfs.failAt(0, FailingVfs::Mode::FromThenOn);
    store.setString("total_ball", "500");
    // Makes sure a save really failed; without that the rest would pass without testing anything.
    ASSERT_GT(vfs.failures(), 0) << "the balance stays in memory only";
    vfs.failAt(0, FailingVfs::Mode::Never);
    // Nothing new, but the balance that waits goes with it.
    store.setString("auto_ball", "100");
    EXPECT_GT(vfs.operations(), 0);
  }
  // The first store has gone out of scope, and its memory with it, so 500 can only come from the
  // file.
  const platform::SqliteStore reopened(folder.path());
  EXPECT_EQ(reopened.getString("total_ball"), "500");
}

}  // namespace
