// What an import prints of a save: the game's own view of it, and values the
// game would not play said as what they are.
#include "app/SaveSummary.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/testing/MemoryStore.h"
#include "state/GameData.h"

namespace {

// One save and the start of the line it should produce. fill writes into an empty store, so a key
// it does not set is absent from the save.
struct Summarised {
  const char* name;
  std::function<void(platform::KeyValueStore& save)> fill;
  // Index into the lines saveSummary returns: 0 is the balance, 1 the production rate, 2 the
  // flavour levels.
  std::size_t line;
  std::string says;
};
void PrintTo(const Summarised& each, std::ostream* out) { *out << each.name; }

class SaveSummaryLine : public testing::TestWithParam<Summarised> {};

TEST_P(SaveSummaryLine, SaysWhatTheGameMakesOfTheEntry) {
  platform::MemoryStore save;
  GetParam().fill(save);
  const std::vector<std::string> lines = saveSummary(save);
  // Stops the test here on a wrong count, because the next line indexes the vector.
  ASSERT_EQ(lines.size(), 4u);
  // Finding says at position 0 makes it a prefix check, so text that follows it does not fail the
  // case.
  EXPECT_EQ(lines[GetParam().line].find(GetParam().says), 0u) << lines[GetParam().line];
}

// The stored balance counts hundredths: 12345600 prints as 123,456.
INSTANTIATE_TEST_SUITE_P(
    Entries, SaveSummaryLine,
    testing::Values(
        Summarised{"Balance", [](auto& save) { save.setString(GameData::KEY_TOTAL_BALL, "12345600"); }, 0,
                   "balance: 123,456粒"},
        Summarised{"BalanceTooLongToPlay",
                   [](auto& save) { save.setString(GameData::KEY_TOTAL_BALL, std::string(150, '9')); }, 0,
                   "balance: a number of 150 digits, more than the game plays (it reads as 0)"},
        Summarised{"RateTooLongToPlay",
                   [](auto& save) { save.setString(GameData::KEY_TOTAL_BIRTH, std::string(101, '1')); }, 1,
                   "production rate: a number of 101 digits, more than the game plays (it reads as 0)"},
        Summarised{"Levels",
                   [](auto& save) {
                     // 2000 is the highest level accepted, so it prints without a note; flavour 2
                     // is not stored and prints as 0.
                     save.setInteger(GameData::rowLevelKey(0), 3);
                     save.setInteger(GameData::rowLevelKey(1), 2000);
                   },
                   2, "flavour levels: 黑白巧克力 3, 草莓牛奶 2000, 棉花糖 0"},
        Summarised{"LevelsPlayCannotReach",
                   [](auto& save) {
                     // 2001 is one past the upper bound and -4 is under the lower one.
                     save.setInteger(GameData::rowLevelKey(0), 2001);
                     save.setInteger(GameData::rowLevelKey(1), -4);
                   },
                   2,
                   "flavour levels: 黑白巧克力 2001 (no level play reaches, 0 to 2000: it reads as 0), "
                   "草莓牛奶 -4 (no level play reaches, 0 to 2000: it reads as 0), 棉花糖 0"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
