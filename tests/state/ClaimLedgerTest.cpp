// The saved text of the claimed days: what it keeps, in what order, and what it leaves out.
#include "state/ClaimLedger.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using State = ClaimLedger::State;

// The later day is marked first, yet the text is sorted by day. Marking a day again replaces its
// state instead of adding an entry, and a day never marked reads as none.
TEST(ClaimLedger, KeepsEachDaysStateInDayOrder) {
  ClaimLedger ledger;
  ledger.mark("2026-01-12", State::sent);
  ledger.mark("2026-01-11", State::sent);
  ledger.mark("2026-01-11", State::done);
  EXPECT_EQ(ledger.text(), "2026-01-11=done,2026-01-12=sent");
  const ClaimLedger read = ClaimLedger::fromText(ledger.text());
  EXPECT_EQ(read.state("2026-01-11"), State::done);
  EXPECT_EQ(read.state("2026-01-12"), State::sent);
  EXPECT_EQ(read.state("2026-01-13"), State::none);
  EXPECT_EQ(read.sentDays(), std::vector<std::string>{"2026-01-12"});
}

TEST(ClaimLedger, DropsTheOldestDaysBeyondItsBound) {
  ClaimLedger ledger;
  // Adding 100 and cutting the first digit pads to two places: 9 becomes 109, then "09". Forty
  // marks leave "09" to "40", the newest 32. Months past 12 are accepted here.
  for (int day = 1; day <= 40; ++day) ledger.mark("2026-" + std::to_string(100 + day).substr(1) + "-01", State::sent);
  const std::vector<std::string> sent = ClaimLedger::fromText(ledger.text()).sentDays();
  ASSERT_EQ(sent.size(), ClaimLedger::kMostDays);
  EXPECT_EQ(sent.front(), "2026-09-01");
  EXPECT_EQ(sent.back(), "2026-40-01");
}

// A bad entry is skipped alone and the good ones around it survive.
TEST(ClaimLedger, ADamagedTextKeepsWhatStillReads) {
  const ClaimLedger ledger = ClaimLedger::fromText(
      "2026-01-02=sent,,garbage,2026-01-03=maybe,=sent,2026-01-04=,2026-01-05=done=done,x-y=sent,"
      "2026-01-06=done," +
      std::string(100, '1') + "=sent,2026-01-07=sent");
  EXPECT_EQ(ledger.text(), "2026-01-02=sent,2026-01-06=done,2026-01-07=sent");
  EXPECT_EQ(ClaimLedger::fromText(std::string(1 << 20, ',')).text(), "");
}

// Marking none does not erase a day, and a day containing the text's own separators is not taken
// in.
TEST(ClaimLedger, MarkingNoneChangesNothing) {
  ClaimLedger ledger = ClaimLedger::fromText("2026-01-02=sent");
  ledger.mark("2026-01-02", State::none);
  ledger.mark("2026,01=02", State::sent);
  EXPECT_EQ(ledger.text(), "2026-01-02=sent");
}

}  // namespace
