#include "state/StoredLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/testing/MemoryStore.h"
#include "state/GameData.h"
#include "tests/platform/LogCapture.h"

namespace {

struct EditedLevel {
  const char* name;
  std::string stored;
};
void PrintTo(const EditedLevel& each, std::ostream* out) { *out << each.name; }

class StoredLevelPastPlay : public testing::TestWithParam<EditedLevel> {};

TEST_P(StoredLevelPastPlay, ReadsAsZeroWithOneLineAndIsKeptAside) {
  platform::MemoryStore store;
  store.setString(GameData::rowLevelKey(3), GetParam().stored);
  LogCapture log;
  // Thirty reads stand for thirty frames: the warning must not be repeated on each of them.
  for (int frame = 0; frame < 30; ++frame) EXPECT_EQ(readFlavourLevel(store, 3), 0);
  const auto lines = log.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_LE(lines.size(), 2u) << "at most the store's own clamping line and the level's";
  EXPECT_NE(lines.back().find("\"row_level_3\""), std::string::npos) << lines.back();
  // Only this write replaces the bad text, and the exact old text must survive it, even where it
  // is too large for an int.
  store.setInteger(GameData::rowLevelKey(3), 1);
  const std::vector<std::pair<std::string, std::string>> kept{{"row_level_3", GetParam().stored}};
  EXPECT_EQ(store.keptUnreadable(), kept);
  EXPECT_EQ(readFlavourLevel(store, 3), 1);
}

INSTANTIATE_TEST_SUITE_P(
    EditedSaves, StoredLevelPastPlay,
    testing::Values(EditedLevel{"OnePastTheHighest", std::to_string(HIGHEST_FLAVOUR_LEVEL + 1)},
                    EditedLevel{"AMillion", "1000000"}, EditedLevel{"TheLargestInteger", "2147483647"},
                    EditedLevel{"BeyondTheIntegers", "99999999999999999999"}, EditedLevel{"Negative", "-1"},
                    EditedLevel{"TheSmallestInteger", "-2147483648"}),
    [](const testing::TestParamInfo<EditedLevel>& edit) { return std::string(edit.param.name); });

TEST(StoredLevel, EveryLevelPlayCanReachReadsAsItIs) {
  platform::MemoryStore store;
  LogCapture log;
  EXPECT_EQ(readFlavourLevel(store, 0), 0) << "a flavour never bought";
  // The highest level itself is still valid; one more is the first case refused above.
  for (int level : {0, 1, 342, HIGHEST_FLAVOUR_LEVEL}) {
    store.setInteger(GameData::rowLevelKey(0), level);
    EXPECT_EQ(readFlavourLevel(store, 0), level);
  }
  EXPECT_TRUE(log.lines().empty());
  store.setInteger(GameData::rowLevelKey(0), 5);
  EXPECT_TRUE(store.keptUnreadable().empty());
}

}  // namespace
