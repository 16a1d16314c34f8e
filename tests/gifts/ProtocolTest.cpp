// Reading the game server's replies into records, and the addresses asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gifts/CalendarMonth.h"
#include "gifts/GiftProtocol.h"
#include "platform/services/Log.h"
#include "state/Utils.h"

namespace {

// Hands written-out reply bodies to the GiftProtocol readers and compares what comes back, after
// checking the addresses that requests go to. A reader has two ways to report a lack: an empty
// optional means that the whole reply is unusable, while a filled one may still hold an empty
// slot, an absent identity or a refusal. The tests pin down where that border runs for each kind
// of reply. The last part steps CalendarMonth across year ends and needs no reply at all. Replies
// are passed as raw bytes, which this helper makes from text.
std::vector<char> bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The server address and the log sink are global, so each test sets both and takes them back.
class Protocol : public testing::Test {
 protected:
  Protocol() {
    // The sink keeps a pointer to this fixture and must be removed before the fixture goes, or a
    // later log line would write into a destroyed vector.
    platform::setLogSink([this](const std::string& line) { logged.push_back(line); });
    Utils::setServer("https://gifts.example:8443");
  }
  ~Protocol() override {
    Utils::forgetServer();
    platform::setLogSink(nullptr);
  }
  std::vector<std::string> logged;
};

TEST_F(Protocol, RequestsNameTheEndpointUnderTheApiWithTheIdentityEncoded) {
  EXPECT_EQ(GiftProtocol::bannerUrl(), "https://gifts.example:8443/api/v1/ads.json");
  EXPECT_EQ(GiftProtocol::identityUrl(), "https://gifts.example:8443/api/v1/new_device.json");
  // Left as it is, the & would start a second udid parameter and the # would cut off the rest of
  // the address.
  EXPECT_EQ(GiftProtocol::monthUrl(-3, "a b&udid=x#"),
            "https://gifts.example:8443/api/v1/records.json?month_offset=-3&udid=a%20b%26udid%3Dx%23");
  // A player without an identity still sends the parameter, with an empty value.
  EXPECT_EQ(GiftProtocol::monthUrl(0, ""), "https://gifts.example:8443/api/v1/records.json?month_offset=0&udid=");
  // The percent sign is encoded too, so "%s" arrives as text and is not taken for an escape.
  EXPECT_EQ(GiftProtocol::claimUrl("%s/?"), "https://gifts.example:8443/api/v1/today_gift.json?udid=%25s%2F%3F");
}

TEST_F(Protocol, OnlyPlainPathsOnTheSiteAreFetchedAsCouponPictures) {
  EXPECT_EQ(GiftProtocol::couponPictureUrl("/pictures/c1.png"), "https://gifts.example:8443/pictures/c1.png");
  EXPECT_EQ(GiftProtocol::couponPictureUrl("/p.png?size=2"), "https://gifts.example:8443/p.png?size=2");
  // The path is appended directly to the site, so its first characters decide the host.
  // "@evil.example/p.png" would turn gifts.example:8443 into user information and send the request
  // to evil.example. Spaces, line breaks and bytes beyond ASCII are refused as well, as they could
  // break up the request line.
  for (const char* hostile : {"", "/", "p.png", "//evil.example/p.png", "/\\evil.example/p.png", "@evil.example/p.png",
                              ".evil.example/p.png", ":80@evil.example/", "/a b.png", "/a\nHost: x", "/\xE5\x86\xB0.png",
                              "http://evil.example/p.png"}) {
    EXPECT_FALSE(GiftProtocol::couponPictureUrl(hostile)) << hostile;
  }
}

TEST_F(Protocol, IdentityIsReadWhenDataHoldsATextUdid) {
  EXPECT_EQ(GiftProtocol::readIdentity(bytes(R"({"data": {"udid": "abc"}})"))->udid, "abc");
  // With data null, or an object without a text udid, the reply is readable and merely names no
  // identity.
  EXPECT_FALSE(GiftProtocol::readIdentity(bytes(R"({"data": null})"))->udid);
  EXPECT_FALSE(GiftProtocol::readIdentity(bytes(R"({"data": {"udid": 12}})"))->udid);
  EXPECT_FALSE(GiftProtocol::readIdentity(bytes(R"({"data": {}})"))->udid);
  // Here data is absent or is neither an object nor null, and the whole reply is unusable.
  for (const char* unusable : {"", "not json", "[1]", R"({"udid": "abc"})", R"({"data": "abc"})", R"({"data": [1]})"}) {
    EXPECT_FALSE(GiftProtocol::readIdentity(bytes(unusable))) << unusable;
  }
}

TEST_F(Protocol, AnIdentityThatIsNoShortPrintableTextMakesTheReplyUnusable) {
  const std::string longest(GiftProtocol::kLongestIdentity, 'a');
  // The limit is inclusive: exactly kLongestIdentity characters pass, and one more is refused
  // below.
  EXPECT_EQ(GiftProtocol::readIdentity(bytes(R"({"data": {"udid": ")" + longest + "\"}}"))->udid, longest);
  // Space and tilde are the first and last printable ASCII characters, so both ends of the range
  // are accepted.
  EXPECT_EQ(GiftProtocol::readIdentity(bytes(R"({"data": {"udid": " ~!"}})"))->udid, " ~!");
  // The backslashes are doubled in C++ so that the JSON holds escapes. The line feed, zero and
  // delete characters appear only once the JSON is decoded, so the check has to look at the
  // decoded text.
  for (const std::string& udid : {longest + "a", std::string(900 * 1024, 'x'), std::string(), std::string("a\\nb"),
                                  std::string("a\\u0000b"), std::string("a\\u007fb"), std::string("\xE5\x86\xB0")}) {
    // Cleared for each text, since exactly one line is expected from each.
    logged.clear();
    EXPECT_FALSE(GiftProtocol::readIdentity(bytes(R"({"data": {"udid": ")" + udid + "\"}}"))) << udid.size();
    // One line, naming the length and never carrying the text.
    ASSERT_EQ(logged.size(), 1u) << udid.size();
    EXPECT_LT(logged[0].size(), 200u);
  }
}

TEST_F(Protocol, RecordsKeepTheDateTheServerGaveThemInOrder) {
  const auto records = GiftProtocol::readRecords(bytes(R"({"data": [
    {"date": "2026-1-5", "gift": null},
    {"date": "2025-12-05", "add_score": 7, "gift": {"image_url": "", "description": "", "gift_type": "icecream"}},
    {"date": "2026-01-31", "gift": null}
  ]})"));
  ASSERT_TRUE(records);
  // The entry of the 31st is dropped, because the calendar has no slot for that day.
  ASSERT_EQ(records->size(), 2u);
  // Month and day are padded to two digits, so "2026-1-5" becomes the same text as a date written
  // in full.
  EXPECT_EQ((*records)[0].day.text(), "2026-01-05");
  EXPECT_EQ((*records)[0].gift.giftType, Gift::GIFT_NONE);
  EXPECT_EQ((*records)[1].day.text(), "2025-12-05");
  EXPECT_EQ((*records)[1].gift.addScore, 7);
  // Keyed by the day alone in the month, the later one wins.
  EXPECT_EQ(GiftProtocol::monthOf(*records)[4]->giftType, Gift::GIFT_ICECREAM);
}

// Slot numbers are the day minus one: the 5th goes to slot 4 and the 30th to slot 29. A score
// beside a null gift is not looked at, so even a text there does no harm.
TEST_F(Protocol, RecordsFillTheSlotOfTheirDay) {
  const auto month = GiftProtocol::readMonth(bytes(R"({"data": [
    {"date": "2026-01-01", "gift": null, "add_score": "not read"},
    {"date": "2026-01-05", "add_score": 50, "gift": {"image_url": "", "description": "", "gift_type": "icecream"}},
    {"date": "2026-01-07", "add_score": 0, "gift": {"image_url": "/c.png", "description": "half", "gift_type": "coupon"}},
    {"date": "2026-01-09", "add_score": 0, "gift": {"image_url": "", "description": "", "gift_type": "Coupon"}},
    {"date": "2026-01-30", "gift": null}
  ]})"));
  ASSERT_TRUE(month);
  EXPECT_EQ((*month)[0]->giftType, Gift::GIFT_NONE);
  EXPECT_EQ((*month)[4]->giftType, Gift::GIFT_ICECREAM);
  EXPECT_EQ((*month)[4]->addScore, 50);
  EXPECT_EQ((*month)[6]->giftType, Gift::GIFT_COUPON);
  EXPECT_EQ((*month)[6]->imageUrl, "/c.png");
  EXPECT_EQ((*month)[6]->description, "half");
  // Gift types are compared with their case. An unfamiliar one is kept as unknown and does not
  // spoil the reply.
  EXPECT_EQ((*month)[8]->giftType, Gift::GIFT_UNKNOWN);
  EXPECT_EQ((*month)[29]->giftType, Gift::GIFT_NONE);
  // Counting the filled slots shows that no entry spilled into another day.
  int filled = 0;
  for (const auto& slot : *month) filled += slot ? 1 : 0;
  EXPECT_EQ(filled, 5);
}

TEST_F(Protocol, ALaterRecordOfTheSameDayWins) {
  // The two dates are in different months and still meet in slot 2, as the slot comes from the day
  // alone.
  const auto month = GiftProtocol::readMonth(bytes(R"({"data": [
    {"date": "2026-01-03", "gift": null},
    {"date": "2026-02-03", "add_score": 7, "gift": {"image_url": "", "description": "", "gift_type": "icecream"}}
  ]})"));
  ASSERT_TRUE(month);
  EXPECT_EQ((*month)[2]->giftType, Gift::GIFT_ICECREAM);
  EXPECT_EQ((*month)[2]->addScore, 7);
}

TEST_F(Protocol, EntriesWithoutAUsableDayAreSkipped) {
  // The days fail in different ways: no date, a number as date, 31, 0, -4, slashes, no day part, a
  // value too large for an int, and entries that are no objects. Each is passed over and the
  // reading goes on.
  const auto month = GiftProtocol::readMonth(bytes(R"({"data": [
    {"gift": null}, {"date": 20260101, "gift": null}, {"date": "2026-01-31", "gift": null},
    {"date": "2026-01-0", "gift": null}, {"date": "2026-01--4", "gift": null}, {"date": "2026/01/04", "gift": null},
    {"date": "2026-01", "gift": null}, {"date": "2026-01-99999999999", "gift": null}, 17, null,
    {"date": "2026-1- 2", "gift": null}
  ]})"));
  ASSERT_TRUE(month);
  // Only the last entry counts: the space in "2026-1- 2" is tolerated and the day read as 2, which
  // is slot 1.
  for (int slot = 0; slot < kCalendarDays; ++slot) EXPECT_EQ((*month)[slot].has_value(), slot == 1) << slot;
}

TEST_F(Protocol, RecordsWhoseDataIsNoArrayAreAnEmptyMonth) {
  // The data member is present in each of these but is no array, which reads as a month without
  // gifts and not as a failure.
  for (const char* body : {R"({"data": null})", R"({"data": {"date": "2026-01-01"}})", R"({"data": 3})"}) {
    const auto month = GiftProtocol::readMonth(bytes(body));
    ASSERT_TRUE(month) << body;
    for (const auto& slot : *month) EXPECT_FALSE(slot) << body;
  }
}

TEST_F(Protocol, RecordsThatLackWhatIsReadAreUnusable) {
  // An entry with a usable day must be complete, or the whole reply is dropped, unlike an entry
  // with a bad day, which is only skipped. An ice cream needs a whole score that fits an int, so
  // 1.5 and 3000000000 (above 2147483647) both fail. A gift needs its picture address, description
  // and type, each as text.
  for (const char* body : {
           "", "{", "[]", "\"text\"", R"({"records": []})",
           R"({"data": [{"date": "2026-01-02"}]})",
           R"({"data": [{"date": "2026-01-02", "gift": 5}]})",
           R"({"data": [{"date": "2026-01-02", "gift": {"image_url": "", "description": "", "gift_type": "icecream"}}]})",
           R"({"data": [{"date": "2026-01-02", "add_score": 1.5, "gift": {"image_url": "", "description": "", "gift_type": "icecream"}}]})",
           R"({"data": [{"date": "2026-01-02", "add_score": 3000000000, "gift": {"image_url": "", "description": "", "gift_type": "icecream"}}]})",
           R"({"data": [{"date": "2026-01-02", "add_score": 1, "gift": {"image_url": 3, "description": "", "gift_type": "coupon"}}]})",
           R"({"data": [{"date": "2026-01-02", "add_score": 1, "gift": {"image_url": "", "gift_type": "coupon"}}]})",
           R"({"data": [{"date": "2026-01-02", "add_score": 1, "gift": {"image_url": "", "description": "", "gift_type": null}}]})",
       }) {
    EXPECT_FALSE(GiftProtocol::readMonth(bytes(body))) << body;
  }
}

TEST_F(Protocol, DeepOrHugeRepliesAreRefusedBeforeParsing) {
  // Some 200000 bytes, far shorter than the huge reply below, but nested 100000 deep. A parser
  // that calls itself for each level could run out of stack on it.
  const std::string deep = R"({"data": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
  EXPECT_FALSE(GiftProtocol::readMonth(bytes(deep)));
  // Flat and valid JSON of just over 1 MiB, so its size is the only reason to refuse it.
  std::string huge = R"({"data": [], "padding": ")" + std::string(1024 * 1024, 'x') + "\"}";
  EXPECT_FALSE(GiftProtocol::readMonth(bytes(huge)));
  // Brackets inside texts are not nesting.
  const std::string brackets = R"({"data": [], "note": ")" + std::string(1000, '[') + R"(\"{"})";
  EXPECT_TRUE(GiftProtocol::readMonth(bytes(brackets)));
  EXPECT_FALSE(logged.empty());
}

TEST_F(Protocol, AClaimIsRefusedByAResponseMember) {
  // The presence of the response member decides, even when it is null or stands beside data. The
  // claim is still returned, because a refusal is an answer and not a broken reply.
  for (const char* body : {R"({"response": "already claimed"})", R"({"response": null, "data": {"gift": null}})",
                           R"({"response": "unknown device "})", R"({"response": ["unknown device"]})"}) {
    const auto claim = GiftProtocol::readClaim(bytes(body));
    ASSERT_TRUE(claim) << body;
    EXPECT_TRUE(claim->refused) << body;
    EXPECT_FALSE(claim->unknownIdentity) << body;
  }
  // Only this exact text marks the identity as unknown; the trailing space and the array above do
  // not.
  const auto unknown = GiftProtocol::readClaim(bytes(R"({"response": "unknown device"})"));
  ASSERT_TRUE(unknown);
  EXPECT_TRUE(unknown->refused);
  EXPECT_TRUE(unknown->unknownIdentity);
}

TEST_F(Protocol, AClaimReadsTheScoreOfIceCreamOnly) {
  const auto iceCream = GiftProtocol::readClaim(bytes(
      R"({"data": {"add_score": 50, "gift": {"image_url": "", "description": "", "gift_type": "icecream"}}})"));
  ASSERT_TRUE(iceCream);
  EXPECT_FALSE(iceCream->refused);
  EXPECT_EQ(iceCream->gift.giftType, Gift::GIFT_ICECREAM);
  EXPECT_EQ(iceCream->gift.addScore, 50);

  // The score is not read for a coupon, so the text "none" is no error and addScore stays 0.
  const auto coupon = GiftProtocol::readClaim(bytes(
      R"({"data": {"add_score": "none", "gift": {"image_url": "/c.png", "description": "d", "gift_type": "coupon"}}})"));
  ASSERT_TRUE(coupon);
  EXPECT_EQ(coupon->gift.giftType, Gift::GIFT_COUPON);
  EXPECT_EQ(coupon->gift.addScore, 0);

  // A null gift means that the day brought nothing. A data object without the gift member, as
  // below, makes the reply unusable.
  const auto nothing = GiftProtocol::readClaim(bytes(R"({"data": {"gift": null}})"));
  ASSERT_TRUE(nothing);
  EXPECT_EQ(nothing->gift.giftType, Gift::GIFT_NONE);

  for (const char* unusable : {R"({})", R"({"data": null})", R"({"data": {}})", R"({"data": {"gift": []}})",
                               R"({"data": {"gift": {"image_url": "", "description": "", "gift_type": "icecream"}}})",
                               R"({"data": {"add_score": "5", "gift": {"image_url": "", "description": "", "gift_type": "icecream"}}})"}) {
    EXPECT_FALSE(GiftProtocol::readClaim(bytes(unusable))) << unusable;
  }
}

TEST_F(Protocol, ABannerUsesOnlyWebAddresses) {
  // Only the first entry is used; the second has a number for its picture address and still does
  // no harm.
  const auto banner = GiftProtocol::readBanner(bytes(
      R"({"data": [{"image_url": "https://cdn.example/b.png", "reflink": "http://shop.example/"}, {"image_url": 1}]})"));
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->pictureUrl, "https://cdn.example/b.png");
  EXPECT_EQ(banner->link, "http://shop.example/");

  // The raw text needs the delimiter j because alert(1) is followed by a quote, which would end a
  // plain raw string. Addresses of other schemes come back empty while the banner itself stays
  // usable.
  const auto hostile = GiftProtocol::readBanner(
      bytes(R"j({"data": [{"image_url": "file:///etc/passwd", "reflink": "javascript:alert(1)"}]})j"));
  ASSERT_TRUE(hostile);
  EXPECT_EQ(hostile->pictureUrl, "");
  EXPECT_EQ(hostile->link, "");

  // The first entry must have both the picture address and the link, or there is no banner.
  for (const char* unusable : {R"({"data": []})", R"({"data": {}})", R"({"data": [{"reflink": "http://a.example"}]})",
                               R"({"data": [{"image_url": "http://a.example/b.png"}]})", R"({"data": [7]})", "<html>"}) {
    EXPECT_FALSE(GiftProtocol::readBanner(bytes(unusable))) << unusable;
  }
}

// One step in the calendar: the month it starts from, the months to move (negative goes back) and
// the title expected.
struct MonthCase {
  const char* name;
  CalendarMonth from;
  int offset;
  const char* title;
};
// GoogleTest finds this through the type's namespace and prints the name of a failing case where
// it would otherwise dump the bytes.
void PrintTo(const MonthCase& each, std::ostream* out) { *out << each.name; }

class MonthTitle : public testing::TestWithParam<MonthCase> {};

TEST_P(MonthTitle, StepsAcrossYearEnds) {
  // January 2026 moved by -3 passes December and November and gives "2025/10"; the title pads the
  // month to two digits.
  EXPECT_EQ(GetParam().from.shifted(GetParam().offset).title(), GetParam().title);
}

// The offsets include whole years, where a remainder of zero must not become month 0: January 2026
// less 12 is "2025/01". Thirteen on from December 2026 crosses two year ends, to 2027/01 after one
// month and 2028/01 after twelve more.
INSTANTIATE_TEST_SUITE_P(
    Months, MonthTitle,
    testing::Values(MonthCase{"ThisMonth", {2026, 3}, 0, "2026/03"}, MonthCase{"JanuaryBack", {2026, 1}, -1, "2025/12"},
                    MonthCase{"JanuaryBackThree", {2026, 1}, -3, "2025/10"},
                    MonthCase{"DecemberOn", {2025, 12}, 1, "2026/01"}, MonthCase{"TwoYearsBack", {2026, 5}, -24, "2024/05"},
                    MonthCase{"ThirteenOn", {2026, 12}, 13, "2028/01"}, MonthCase{"TwelveBack", {2026, 1}, -12, "2025/01"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
