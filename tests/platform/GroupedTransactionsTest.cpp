/*
 * Checks when a TableStore hands its changes to save: grouped transactions wait for a window to
 * pass, while a change outside them flushes the waiting group and is then saved at once.
 * RecordingStore keeps a snapshot of each save in place of writing it, so a test compares the
 * whole sequence of saves and sees which entries shared one. The helpers tick and purchase make
 * the two kinds of transaction, and groupTransactions has to set the window before the first tick.
 * The last test runs the same wait against a SqliteStore and reads the file back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/TableStore.h"
#include "platform/store/SqliteStore.h"
#include "tests/platform/TempFolder.h"

// A game faster than real time groups its production ticks: they reach the
// save together, each whole, and never share a save with a change the player
// made, which still reaches the save before its commit returns, after the
// ticks before it as they stood.

namespace {

using namespace std::chrono_literals;
using platform::Durability;
using Saved = std::map<std::string, std::string>;

// Records each save as the entries it wrote, with their values at that moment.
class RecordingStore final : public platform::TableStore {
 public:
  const std::vector<Saved>& saves() const { return saves_; }

 private:
  // The keys carry no values, so these are read through getString during the save itself. That
  // shows the order of events: if a purchase had already set total_ball to 10, the group saved
  // before it would hold 10 here and not 250.
  void save(const KeySet& keys) override {
    Saved saved;
    for (const std::string& key : keys) saved[key] = getString(key);
    saves_.push_back(saved);
  }
  void keepUnreadable(std::string_view, const std::string&) override {}

  // One map for each call of save, oldest first.
  std::vector<Saved> saves_;
};

void tick(platform::KeyValueStore& store, const std::string& balance, const std::string& produced) {
  store.beginTransaction(Durability::Grouped);
  store.setString("total_ball", balance);
  store.setString("auto_ball", produced);
  store.commitTransaction();
}

// Without an argument the transaction is not grouped when it is the outermost one; inside a tick
// it waits with the tick.
void purchase(platform::KeyValueStore& store, const std::string& balance, int level) {
  store.beginTransaction();
  store.setString("total_ball", balance);
  store.setInteger("row_level_0", level);
  store.commitTransaction();
}

TEST(GroupedTransactions, WithoutAWindowEveryTickIsSavedAtOnce) {
  RecordingStore store;
  tick(store, "100", "100");
  tick(store, "200", "200");
  EXPECT_EQ(store.saves(), (std::vector<Saved>{{{"auto_ball", "100"}, {"total_ball", "100"}},
                                               {{"auto_ball", "200"}, {"total_ball", "200"}}}));
}

TEST(GroupedTransactions, TicksWithinTheWindowWaitAndAreSavedAsOne) {
  RecordingStore store;
  // An hour cannot run out during the test, so only saveGrouped can save the ticks.
  store.groupTransactions(1h);
  // The three ticks set the same two keys, so the group ends as two entries with the last values,
  // 300 each.
  for (int n = 1; n <= 3; ++n) tick(store, std::to_string(n * 100), std::to_string(n * 100));
  EXPECT_TRUE(store.saves().empty());
  EXPECT_EQ(store.getString("total_ball"), "300") << "the getters see the waiting ticks";
  store.saveGrouped();
  EXPECT_EQ(store.saves(), (std::vector<Saved>{{{"auto_ball", "300"}, {"total_ball", "300"}}}));
  store.saveGrouped();
  EXPECT_EQ(store.saves().size(), 1u) << "nothing waits any more";
}

TEST(GroupedTransactions, TheFirstTickAfterTheWindowSavesTheGroup) {
  RecordingStore store;
  store.groupTransactions(20ms);
  tick(store, "100", "100");
  // Outlasts the window of 20 ms, so the second commit finds it over and saves both ticks in one.
  // A save made during the sleep would show as an extra one holding 100.
  std::this_thread::sleep_for(30ms);
  tick(store, "200", "200");
  EXPECT_EQ(store.saves(), (std::vector<Saved>{{{"auto_ball", "200"}, {"total_ball", "200"}}}));
  tick(store, "300", "300");
  EXPECT_EQ(store.saves().size(), 1u) << "a new group starts after a save";
}

// Any change but a tick saves the waiting group first, as it stood before that change.
struct PlayerChange {
  const char* name;
  void (*make)(platform::KeyValueStore&);
  // The single save expected after that of the group.
  Saved saved;
};
void PrintTo(const PlayerChange& each, std::ostream* out) { *out << each.name; }

class APlayersChange : public testing::TestWithParam<PlayerChange> {};

TEST_P(APlayersChange, SavesTheWaitingTicksFirstThenItselfAtOnce) {
  RecordingStore store;
  store.groupTransactions(1h);
  tick(store, "100", "100");
  tick(store, "250", "250");
  GetParam().make(store);
  EXPECT_EQ(store.saves(), (std::vector<Saved>{{{"auto_ball", "250"}, {"total_ball", "250"}}, GetParam().saved}));
}

INSTANTIATE_TEST_SUITE_P(
    Store, APlayersChange,
    testing::Values(PlayerChange{"Purchase", [](platform::KeyValueStore& store) { purchase(store, "10", 1); },
                                 {{"row_level_0", "1"}, {"total_ball", "10"}}},
                    PlayerChange{"LoneSet", [](platform::KeyValueStore& store) { store.setInteger("fix_mach", 3); },
                                 {{"fix_mach", "3"}}},
                    PlayerChange{"TickInsideAPurchase",
                                 [](platform::KeyValueStore& store) {
                                   // The outer transaction is not grouped, so the tick inside it
                                   // does not wait: its auto_ball of 300 is saved together with
                                   // row_level_0.
                                   store.beginTransaction();
                                   tick(store, "300", "300");
                                   store.setInteger("row_level_0", 1);
                                   store.commitTransaction();
                                 },
                                 {{"auto_ball", "300"}, {"row_level_0", "1"}, {"total_ball", "300"}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(GroupedTransactions, APurchaseInsideATickWaitsWithIt) {
  // The outermost transaction decides: a tick that moves the tutorial on is still a tick.
  RecordingStore store;
  store.groupTransactions(1h);
  store.beginTransaction(Durability::Grouped);
  purchase(store, "10", 1);
  store.commitTransaction();
  EXPECT_TRUE(store.saves().empty());
}

TEST(GroupedTransactions, WaitingTicksReachTheFileWhenTheStoreCloses) {
  const TempFolder folder;
  {
    // The inner block destroys this store before the second one opens the folder. The window is
    // still open then, so closing is what has to write the tick.
    platform::SqliteStore store(folder.path());
    store.groupTransactions(1h);
    tick(store, "700", "700");
  }
  const platform::SqliteStore reopened(folder.path());
  EXPECT_EQ(reopened.getString("total_ball"), "700");
  EXPECT_EQ(reopened.getString("auto_ball"), "700");
}

}  // namespace
