/*
 * Checks reading and writing of large amounts stored as decimal text. A read gives the number, the
 * default for a missing key, or 0 for text that is damaged or too long, with one log line per bad
 * text. A later write first sets the bad text aside in the store, so a player's damaged save is
 * not lost. That is why several tests read before they write.
 */
#include "state/StoredNumber.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/testing/MemoryStore.h"
#include "state/GameData.h"
#include "tests/platform/LogCapture.h"

using platform::BigNumber;

namespace {

// A missing key is a normal state and logs nothing; the optional last argument is the text read in
// its place.
TEST(StoredNumber, EmptyStoreReadsTheDefault) {
  const platform::MemoryStore store;
  LogCapture log;
  EXPECT_EQ(readStoredNumber(store, GameData::KEY_TOTAL_BALL), BigNumber(0));
  EXPECT_EQ(readStoredNumber(store, GameData::KEY_SHARE_POWER, "0"), BigNumber(0));
  EXPECT_EQ(readStoredNumber(store, GameData::KEY_MAX_BALL, "42"), BigNumber(42));
  EXPECT_TRUE(log.lines().empty());
}

TEST(StoredNumber, WritesPlainDigitsAndReadsThemBack) {
  platform::MemoryStore store;
  // Thirty digits do not fit 64 bits, so the round trip works only if the value stays a BigNumber
  // throughout.
  const BigNumber large("123456789012345678901234567890");
  writeStoredNumber(store, GameData::KEY_TOTAL_BALL, large);
  EXPECT_EQ(store.getString(GameData::KEY_TOTAL_BALL), "123456789012345678901234567890");
  EXPECT_EQ(readStoredNumber(store, GameData::KEY_TOTAL_BALL), large);
  writeStoredNumber(store, GameData::KEY_TOTAL_BALL, BigNumber(0));
  EXPECT_EQ(store.getString(GameData::KEY_TOTAL_BALL), "0");
}

TEST(StoredNumber, DamagedTextReadsAsZeroWithOneLineNamingTheKey) {
  platform::MemoryStore store;
  LogCapture log;
  for (const char* bad : {"-5", "12abc", "", " 7", "1,000"}) {
    store.setString(GameData::KEY_TOTAL_BALL, bad);
    EXPECT_EQ(readStoredNumber(store, GameData::KEY_TOTAL_BALL), BigNumber(0)) << '"' << bad << '"';
  }
  // Each of the five texts differs from the one before, so each gets its own line. Empty text
  // counts as damaged, unlike a missing key.
  ASSERT_EQ(log.lines().size(), 5u);
  for (const std::string& line : log.lines()) EXPECT_NE(line.find("\"total_ball\""), std::string::npos) << line;
}

TEST(StoredNumber, SameDamagedTextIsReportedOnlyOnce) {
  platform::MemoryStore store;
  store.setString(GameData::KEY_TOTAL_BIRTH, "12x");
  LogCapture log;
  // Sixty reads of the same text leave one line, so a figure read on each frame does not flood the
  // log.
  for (int frame = 0; frame < 60; ++frame) EXPECT_EQ(readStoredNumber(store, GameData::KEY_TOTAL_BIRTH), BigNumber(0));
  EXPECT_EQ(log.lines().size(), 1u);
  writeStoredNumber(store, GameData::KEY_TOTAL_BIRTH, BigNumber(5));
  EXPECT_EQ(readStoredNumber(store, GameData::KEY_TOTAL_BIRTH), BigNumber(5));
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(StoredNumber, DamagedTextIsKeptAsideBeforeTheFirstWriteReplacesIt) {
  platform::MemoryStore store;
  for (const char* bad : {" 1200", "-500", ""}) {
    store.setString(GameData::KEY_TOTAL_BALL, bad);
    EXPECT_EQ(readStoredNumber(store, GameData::KEY_TOTAL_BALL), BigNumber(0));
    // The second read and the second write must add nothing: each bad text is kept once, and by
    // the second write the store holds the good value 100.
    EXPECT_EQ(readStoredNumber(store, GameData::KEY_TOTAL_BALL), BigNumber(0));
    writeStoredNumber(store, GameData::KEY_TOTAL_BALL, BigNumber(100));
    writeStoredNumber(store, GameData::KEY_TOTAL_BALL, BigNumber(200));
  }
  const std::vector<std::pair<std::string, std::string>> expected{
      {"total_ball", " 1200"}, {"total_ball", "-500"}, {"total_ball", ""}};
  EXPECT_EQ(store.keptUnreadable(), expected);
}

TEST(StoredNumber, AGoodNumberIsNeverKeptAside) {
  platform::MemoryStore store;
  store.setString(GameData::KEY_TOTAL_BALL, "1200");
  EXPECT_EQ(readStoredNumber(store, GameData::KEY_TOTAL_BALL), BigNumber(1200));
  writeStoredNumber(store, GameData::KEY_TOTAL_BALL, BigNumber(1300));
  EXPECT_TRUE(store.keptUnreadable().empty());
}

TEST(StoredNumber, AnAmountLongerThanPlayCanReachReadsAsZeroAndIsKeptAside) {
  platform::MemoryStore store;
  // The limit is inclusive: MOST_STORED_DIGITS nines are still a number, one digit more is not.
  const std::string longest(MOST_STORED_DIGITS, '9');
  store.setString(GameData::KEY_MAX_BALL, longest);
  EXPECT_EQ(readStoredNumber(store, GameData::KEY_MAX_BALL), BigNumber(longest)) << "the longest amount play allows";

  for (const std::size_t digits : {MOST_STORED_DIGITS + 1, std::size_t{1000000}}) {
    const std::string edited(digits, '7');
    store.setString(GameData::KEY_TOTAL_BALL, edited);
    // Created inside the loop, so the count of one line applies to each length separately.
    LogCapture log;
    for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(readStoredNumber(store, GameData::KEY_TOTAL_BALL), BigNumber(0));
    ASSERT_EQ(log.lines().size(), 1u) << digits;
    EXPECT_NE(log.lines()[0].find("\"total_ball\""), std::string::npos);
    EXPECT_NE(log.lines()[0].find(std::to_string(digits) + " characters"), std::string::npos) << log.lines()[0];
    EXPECT_LT(log.lines()[0].size(), 300u) << "the line names the length instead of printing the text";
    writeStoredNumber(store, GameData::KEY_TOTAL_BALL, BigNumber(100));
    ASSERT_FALSE(store.keptUnreadable().empty());
    // The text is kept in full, even at a million characters, although the log line gives only its
    // length.
    EXPECT_EQ(store.keptUnreadable().back(), std::make_pair(std::string("total_ball"), edited));
  }
}

}  // namespace
