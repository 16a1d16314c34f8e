// The four protocol requests, answered in the shapes the game reads.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "server/GiftService.h"
#include "server/Identity.h"
#include "server/SqliteGiftStore.h"
#include "tests/platform/TempFolder.h"
#include "tests/support/TestSupport.h"

namespace server {
namespace {

// 2026-12-23 12:00 UTC, read as UTC.
constexpr std::time_t kDecember23 = 1798027200;
// 2027-01-05 12:00 UTC.
constexpr std::time_t kJanuary5 = 1799150400;

// Parse copies the strings it keeps, so the document stays valid after the reply is gone and
// callers may pass a temporary. The checks here do not stop the test, and rapidjson asserts when a
// missing member is indexed, so callers that are unsure of the shape ask HasMember first.
rapidjson::Document parsed(const Reply& reply) {
  rapidjson::Document document;
  document.Parse(reply.body.c_str());
  EXPECT_FALSE(document.HasParseError()) << reply.body;
  EXPECT_TRUE(document.IsObject()) << reply.body;
  return document;
}

// Gives every test the same days: a coupon on 2026-12-24, nothing on 2026-12-25, and 50 of
// icecream on any other date, as a single default leaves nothing to rotate.
std::shared_ptr<const GiftSchedule> sampleSchedule(std::optional<Banner> banner) {
  std::map<CivilDate, Gift> days = {
      {{2026, 12, 24}, Gift{GiftKind::coupon, 0, "xmas.png", "聖誕快樂"}},
      {{2026, 12, 25}, Gift{}},
  };
  return std::make_shared<const GiftSchedule>(std::move(days), std::vector<Gift>{Gift{GiftKind::icecream, 50, "", ""}},
                                              std::move(banner));
}

// Runs GiftService against a real SQLite store in a temporary folder, with a clock the test moves
// by hand. Assigning now_ changes the date seen by a service already built, which is how one test
// claims on several days.
class ServiceTest : public testing::Test {
 protected:
  // The calendar's dates depend on the process time zone, so it is pinned to UTC; tzset makes the
  // C library take up the changed variable.
  void SetUp() override {
    unsetenv("TZ");
    setenv("TZ", "UTC", 1);
    tzset();
  }
  // The environment is shared by the whole process, so the pinned zone must not reach tests that
  // run later.
  void TearDown() override {
    unsetenv("TZ");
    tzset();
  }

  // The clock and log callbacks capture this, so the service must not outlive the fixture.
  // Services made in one test share store_, now_ and log_, and differ only in their banner.
  GiftService service(std::optional<Banner> banner = std::nullopt) {
    return GiftService(
        store_, [schedule = sampleSchedule(std::move(banner))] { return schedule; },
        ServerCalendar([this] { return now_; }), "https://gifts.example.com",
        [this](const std::string& line) { log_.push_back(line); });
  }

  std::string issuedIdentity(GiftService& gifts) {
    const Reply reply = gifts.newDevice();
    EXPECT_EQ(reply.status, 200);
    const auto document = parsed(reply);
    // The text is copied into the returned string before the document that owns it is destroyed.
    return document["data"]["udid"].GetString();
  }

  // The order matters: the folder must exist before store_ opens its database there, and members
  // are destroyed in reverse, so the store closes before the folder goes.
  TempFolder folder_;
  SqliteGiftStore store_{folder_.path() / "gifts.db", 4};
  std::time_t now_ = kDecember23;
  std::vector<std::string> log_;
};

TEST_F(ServiceTest, ANewDeviceGetsAFreshIdentityEveryTime) {
  GiftService gifts = service();
  const std::string first = issuedIdentity(gifts);
  const std::string second = issuedIdentity(gifts);
  EXPECT_TRUE(isIdentity(first));
  EXPECT_TRUE(isIdentity(second));
  EXPECT_NE(first, second);
}

TEST_F(ServiceTest, TodaysGiftIsClaimedOnceThenRefusedWithAResponseMember) {
  GiftService gifts = service();
  const std::string udid = issuedIdentity(gifts);
  const Reply claim = gifts.todayGift(udid);
  EXPECT_EQ(claim.status, 200);
  // The 23rd is not a named day, so the default of 50 applies. Comparing the whole body also fixes
  // the order of the members.
  EXPECT_EQ(claim.body,
            R"({"data":{"date":"2026-12-23","add_score":50,"gift":{"gift_type":"icecream","image_url":"","description":""}}})");
  // A second claim on the same day is not an HTTP error: the status stays 200, and "response" in
  // place of "data" marks the refusal.
  const Reply again = gifts.todayGift(udid);
  EXPECT_EQ(again.status, 200);
  const auto refused = parsed(again);
  EXPECT_TRUE(refused.HasMember("response"));
  EXPECT_FALSE(refused.HasMember("data"));
  // The next day is a new claim.
  now_ += 24 * 3600;
  // A coupon adds no score, and its picture is a path without a host, unlike the banner's full
  // address.
  EXPECT_EQ(gifts.todayGift(udid).body,
            R"({"data":{"date":"2026-12-24","add_score":0,"gift":{"gift_type":"coupon","image_url":"/pictures/xmas.png","description":"聖誕快樂"}}})");
  now_ += 24 * 3600;
  // A day without a gift can still be claimed: the answer carries "data" with a null gift, not a
  // refusal.
  EXPECT_EQ(gifts.todayGift(udid).body, R"({"data":{"date":"2026-12-25","add_score":0,"gift":null}})");
}

TEST_F(ServiceTest, UnknownOrMalformedIdentitiesAreRefusedAndHaveNoRecords) {
  GiftService gifts = service();
  // The first identity is well formed but was never stored, as newIdentity() bypasses newDevice().
  // The others are empty, free text, and 32 upper-case hex digits.
  for (const std::string& udid : {newIdentity(), std::string(), std::string("not-an-identity"),
                                 std::string("0123456789ABCDEF0123456789ABCDEF")}) {
    const auto refused = parsed(gifts.todayGift(udid));
    EXPECT_TRUE(refused.HasMember("response")) << udid;
    // Asking for records is not refused like a claim is; an unknown player simply has an empty
    // list.
    EXPECT_EQ(gifts.records("0", udid).body, R"({"data":[]})") << udid;
  }
}

TEST_F(ServiceTest, RecordsHoldTheClaimedDaysOfTheAskedMonthOnly) {
  GiftService gifts = service();
  const std::string udid = issuedIdentity(gifts);
  ASSERT_EQ(gifts.todayGift(udid).status, 200);  // 2026-12-23
  now_ += 24 * 3600;
  ASSERT_EQ(gifts.todayGift(udid).status, 200);  // 2026-12-24
  now_ = kJanuary5;
  ASSERT_EQ(gifts.todayGift(udid).status, 200);  // 2027-01-05
  EXPECT_EQ(gifts.records("0", udid).body,
            R"({"data":[{"date":"2027-01-05","add_score":50,"gift":{"gift_type":"icecream","image_url":"","description":""}}]})");
  // Months count from now_, so -1 from January 2027 crosses the year to December 2026. The two
  // claims come back in date order.
  const auto december = parsed(gifts.records("-1", udid));
  ASSERT_TRUE(december["data"].IsArray());
  ASSERT_EQ(december["data"].Size(), 2u);
  EXPECT_STREQ(december["data"][0]["date"].GetString(), "2026-12-23");
  EXPECT_STREQ(december["data"][1]["date"].GetString(), "2026-12-24");
  EXPECT_STREQ(december["data"][1]["gift"]["image_url"].GetString(), "/pictures/xmas.png");
  EXPECT_EQ(gifts.records("1", udid).body, R"({"data":[]})");
}

// The offset is the raw text of the request, while claimedMonth says where the claim really lies.
// Keeping them apart lets a case place a claim exactly where a lenient reading of bad text would
// find it.
struct OffsetCase {
  const char* name;
  const char* offset;
  // The month, from the current one, of the one claim the player made.
  int claimedMonth;
  bool answered;
};
void PrintTo(const OffsetCase& each, std::ostream* out) { *out << each.name; }

class MonthOffsetText : public ServiceTest, public testing::WithParamInterface<OffsetCase> {};

TEST_P(MonthOffsetText, OutsideTheRangeOrMalformedGivesEmptyData) {
  GiftService gifts = service();
  const std::string udid = issuedIdentity(gifts);
  // Counted from December 2026: -120 gives December 2016, 12 gives December 2027 and 13 gives
  // January 2028.
  const CivilDate target = firstOfMonth({2026, 12, 23}, GetParam().claimedMonth);
  // std::tm counts years from 1900 and months from 0, so December 2016 becomes 116 and 11. timegm
  // reads the fields as UTC, matching the zone set in SetUp.
  std::tm day{};
  day.tm_year = target.year - 1900;
  day.tm_mon = target.month - 1;
  day.tm_mday = 10;
  day.tm_hour = 12;
  now_ = timegm(&day);
  ASSERT_EQ(gifts.todayGift(udid).status, 200);
  // The clock goes back after the claim, so that the offset is counted from December 2026 and not
  // from the month of the claim.
  now_ = kDecember23;
  const auto records = parsed(gifts.records(GetParam().offset, udid));
  ASSERT_TRUE(records["data"].IsArray());
  EXPECT_EQ(records["data"].Size(), GetParam().answered ? 1u : 0u);
}

// The accepted range is -120 to 12, tried on both sides of each end. For "+1", "", "0abc" and " 0"
// the claim lies in the month a forgiving number parser would arrive at, so such a parser would
// return one record and fail the case. "OtherMonthThanAsked" is a valid offset whose month merely
// holds no claim.
INSTANTIATE_TEST_SUITE_P(Offsets, MonthOffsetText,
                         testing::Values(OffsetCase{"TenYearsBack", "-120", -120, true},
                                         OffsetCase{"MoreThanTenYearsBack", "-121", -121, false},
                                         OffsetCase{"AYearAhead", "12", 12, true},
                                         OffsetCase{"MoreThanAYearAhead", "13", 13, false},
                                         OffsetCase{"LastMonth", "-1", -1, true},
                                         OffsetCase{"OtherMonthThanAsked", "-1", 0, false},
                                         OffsetCase{"HugeNumber", "99999999999999999999", 0, false},
                                         OffsetCase{"PlusSign", "+1", 1, false},
                                         OffsetCase{"Empty", "", 0, false},
                                         OffsetCase{"TrailingText", "0abc", 0, false},
                                         OffsetCase{"Blank", " 0", 0, false}),
                         test_support::ByName{});

TEST_F(ServiceTest, TheBannerNamesItsPictureOnTheSiteAddress) {
  EXPECT_EQ(service().ads().body, R"({"data":[]})");
  // The picture name is appended to the site address, while the link passes through unchanged, its
  // & included.
  EXPECT_EQ(service(Banner{"banner.png", "https://example.com/sale?x=1&y=2"}).ads().body,
            R"({"data":[{"image_url":"https://gifts.example.com/pictures/banner.png","reflink":"https://example.com/sale?x=1&y=2"}]})");
}

// A database that is down.
class BrokenStore : public GiftStore {
 public:
  bool addDevice(const std::string&, std::time_t) override { throw StoreError("database is locked"); }
  ClaimOutcome addClaim(const std::string&, const ClaimedDay&, std::time_t) override {
    throw StoreError("database is locked");
  }
  // The expected log line shows the treatment of this text: inner line breaks become " | ", the
  // indent before ^ goes, and the final break leaves no separator behind.
  std::vector<ClaimedDay> claims(const std::string&, CivilDate, CivilDate) override {
    // As libpq words a failure: several lines.
    throw StoreError("PostgreSQL: ERROR:  relation \"claims\" does not exist\nLINE 1: SELECT ...\n        ^\n");
  }
  int schemaVersion() override { return 0; }
  std::string description() const override { return "broken"; }
};

TEST_F(ServiceTest, AStorageFailureIsATemporaryFailureAndALogLine) {
  BrokenStore broken;
  // Built by hand because service() is tied to the working store_.
  GiftService gifts(
      broken, [schedule = sampleSchedule(std::nullopt)] { return schedule; }, ServerCalendar([this] { return now_; }),
      "https://gifts.example.com", [this](const std::string& line) { log_.push_back(line); });
  // newDevice() cannot issue an identity here, so a well-formed one is made directly for the
  // requests that need it.
  const std::string udid = newIdentity();
  const Reply device = gifts.newDevice();
  EXPECT_EQ(device.status, 503);
  EXPECT_EQ(device.body, R"({"data":null})");
  EXPECT_EQ(gifts.todayGift(udid).status, 503);
  EXPECT_EQ(gifts.records("0", udid).status, 503);
  // One line for each failed request, and an ASSERT because entries 0 and 2 are read next.
  ASSERT_EQ(log_.size(), 3u);
  EXPECT_EQ(log_[0], "new_device.json failed: database is locked");
  // A failure worded on several lines is still one line of the log.
  EXPECT_EQ(log_[2], R"(records.json failed: PostgreSQL: ERROR:  relation "claims" does not exist | LINE 1: SELECT ... | ^)");
  // Two of the requests carried this identity, so its absence shows that a failure is logged
  // without naming the player.
  for (const auto& line : log_) {
    EXPECT_EQ(line.find(udid), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace server
