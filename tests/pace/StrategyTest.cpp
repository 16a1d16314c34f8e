/*
 * Checks how text becomes settings, first for a single strategy and then for a whole command line.
 * Both parsers hand back a result that is empty on refusal, with an error text beside it, so the
 * tests look at the result before they read its fields. Accepted input is checked field by field,
 * refused input by its missing result and, for strategies, by the reason given.
 */
#include <gtest/gtest.h>

#include <string>

#include "pace/PaceOptions.h"
#include "pace/Strategy.h"

namespace {

TEST(Strategy, NamesAndSettingsMakeTheStrategyAndItsLabel) {
  const Strategy tapper = *parseStrategy("tapper").strategy;
  EXPECT_EQ(tapper.label, "tapper");
  EXPECT_EQ(tapper.tapsPerSecond, 5);
  EXPECT_FALSE(tapper.sessions);

  const Strategy casual = *parseStrategy("session:play=20,every=6,buy=saver,repair=never,tools=3,share=yes,power=no").strategy;
  // The label is the text with ":" and "," turned into "-" and "=" dropped, so "play=20" reads
  // "play20".
  EXPECT_EQ(casual.label, "session-play20-every6-buysaver-repairnever-tools3-shareyes-powerno");
  ASSERT_TRUE(casual.sessions);
  EXPECT_EQ(casual.sessions->playMinutes, 20);
  EXPECT_EQ(casual.sessions->everyHours, 6);
  EXPECT_EQ(casual.buying, Strategy::Buying::Saver);
  EXPECT_FALSE(casual.repairDelay);
  EXPECT_EQ(casual.keptTools, 3);
  EXPECT_TRUE(casual.shares);
  EXPECT_FALSE(casual.buysPowerItems);

  // Sessions are a setting of any strategy.
  const Strategy greedySessions = *parseStrategy("greedy:play=5").strategy;
  ASSERT_TRUE(greedySessions.sessions);
  // Only play was given, so the interval falls back to 4 hours.
  EXPECT_EQ(greedySessions.sessions->everyHours, 4);
}

TEST(Strategy, TextsThatDoNotReadAreRefusedWithTheReason) {
  // Each reason is just a fragment looked for in the error, so the wording around it may change
  // freely.
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"lazy", "no strategy \"lazy\""},
      {"", "no strategy"},
      {"greedy:", "is not KEY=VALUE"},
      {"greedy:taps", "is not KEY=VALUE"},
      {"greedy:speed=3", "no setting \"speed\""},
      {"tapper:taps=21", "taps is a number"},
      {"tapper:taps=-1", "taps is a number"},
      {"tapper:taps=nan", "taps is a number"},
      {"tapper:taps=3x", "taps is a number"},
      {"session:play=0", "play is minutes"},
      {"session:every=200", "every is hours"},
      {"greedy:tools=7", "tools is a whole number"},
      {"greedy:tools=2.5", "tools is a whole number"},
      {"greedy:repair=soon", "repair is seconds"},
      {"greedy:share=maybe", "share is yes or no"},
      {"greedy:buy=cheap", "buy is greedy or saver"},
  };
  for (const auto& refused : cases) {
    const StrategyParse parsed = parseStrategy(refused.text);
    EXPECT_FALSE(parsed.strategy) << refused.text;
    EXPECT_NE(parsed.error.find(refused.reason), std::string::npos) << refused.text << ": " << parsed.error;
  }
}

TEST(PaceCommandLine, SpansDatesAndDefaultsAreRead) {
  const PaceCommandLine read =
      parsePaceCommandLine({"--hours", "36", "--out", "x", "--seed", "9", "--start", "2028-02-29", "--strategy", "saver"});
  ASSERT_TRUE(read.options) << read.error;
  // 36 hours are 129600 seconds.
  EXPECT_EQ(read.options->seconds, 36 * 3600);
  EXPECT_EQ(read.options->seed, 9U);
  EXPECT_EQ(read.options->startTime, 1835395200);  // 2028-02-29 00:00:00 UTC
  ASSERT_EQ(read.options->strategies.size(), 1U);
  EXPECT_EQ(read.options->strategies[0].label, "saver");

  const PaceCommandLine defaults = parsePaceCommandLine({"--out", "x"});
  ASSERT_TRUE(defaults.options);
  // Without --hours the span is a week, 604800 seconds.
  EXPECT_EQ(defaults.options->seconds, 7 * 86400);
  ASSERT_EQ(defaults.options->strategies.size(), 1U);
  EXPECT_EQ(defaults.options->strategies[0].label, "greedy");

  // In turn: no leap day in 2027, no month 13, no 31st of April, a real date that is too early, a
  // month of one digit, and no dashes.
  for (const char* date : {"2027-02-29", "2026-13-01", "2026-04-31", "1999-12-31", "2026-1-01", "20260101"}) {
    EXPECT_FALSE(parsePaceCommandLine({"--out", "x", "--start", date}).options) << date;
  }
  // Help is recognised even though --out is absent.
  EXPECT_TRUE(parsePaceCommandLine({"--help"}).helpRequested);
  EXPECT_FALSE(parsePaceCommandLine({"--out"}).options) << "a flag without its value";
}

}  // namespace
