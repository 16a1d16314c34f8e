// The operator's gift schedule: which gift a day gets, and every way a file can be wrong.
#include <gtest/gtest.h>

#include "PictureFiles.h"
#include "server/ScheduleFile.h"
#include "tests/platform/TempFolder.h"
#include "tests/support/TestSupport.h"

namespace server {
namespace {

// Checks how schedule JSON becomes either a usable GiftSchedule or a list of problems, and which
// gift that schedule then names for a date. The fixture puts two real pictures into a temporary
// folder, because a gift or banner that names a picture is accepted only when that file exists.
// Tests pass JSON text through parse() and look at both halves of the ScheduleCheck: schedule when
// the text is sound, problems when it is not. Two tests go through readSchedule instead, to cover
// a missing file and the sample kept in the source tree.
class ScheduleTest : public testing::Test {
 protected:
  // googletest calls this after the members are constructed, so pictures_ already exists when the
  // two files appear in its folder. Cases below rely on exactly these names: xmas.png and
  // banner.jpg are present, gone.png and gone.jpg are not.
  void SetUp() override {
    writeFile(folder_.path() / "xmas.png", pictureBytes("xmas"));
    writeFile(folder_.path() / "banner.jpg", pictureBytes("banner"));
  }

  ScheduleCheck parse(const std::string& text) { return parseSchedule(text, pictures_); }

  // Must stay declared before pictures_, whose initialiser reads folder_.path(); members are
  // constructed in order of declaration.
  TempFolder folder_;
  PictureFolder pictures_{folder_.path()};
};

TEST_F(ScheduleTest, NamedDaysWinAndTheDefaultsRotateByDayOfMonth) {
  // Three defaults and two named days. The default for a day is entry (day - 1) % 3, counted from
  // 0, and a named day is looked up before that.
  const ScheduleCheck check = parse(R"({
    "default": [{"kind": "icecream", "amount": 100}, {"kind": "none"}, {"kind": "icecream", "amount": 300, "description": "三百"}],
    "days": {"2026-12-24": {"kind": "coupon", "picture": "xmas.png", "description": "聖誕快樂"},
             "2026-12-25": {"kind": "none"}},
    "banner": {"picture": "banner.jpg", "link": "https://example.com/sale"}})");
  ASSERT_TRUE(check.schedule) << testing::PrintToString(check.problems);
  const GiftSchedule& schedule = *check.schedule;
  // The rotation would give day 24 the third default, since 23 % 3 = 2, so a coupon here shows
  // that the named day came first.
  EXPECT_EQ(schedule.giftFor({2026, 12, 24}), (Gift{GiftKind::coupon, 0, "xmas.png", "聖誕快樂"}));
  // A named day of kind "none" is a decision, not a gap: falling through to the defaults would
  // give 100, as 24 % 3 = 0.
  EXPECT_EQ(schedule.giftFor({2026, 12, 25}), Gift{});
  // Other days: day 1 takes the first default, day 2 the second, day 4 the first again.
  EXPECT_EQ(schedule.giftFor({2026, 12, 1}), (Gift{GiftKind::icecream, 100, "", ""}));
  EXPECT_EQ(schedule.giftFor({2026, 12, 2}), Gift{});
  EXPECT_EQ(schedule.giftFor({2026, 12, 3}), (Gift{GiftKind::icecream, 300, "", "三百"}));
  EXPECT_EQ(schedule.giftFor({2026, 12, 4}), (Gift{GiftKind::icecream, 100, "", ""}));
  // Named days match on the full date. The same day a year later is not named, so it rotates to
  // entry 23 % 3 = 2.
  EXPECT_EQ(schedule.giftFor({2027, 12, 24}), (Gift{GiftKind::icecream, 300, "", "三百"}));
  ASSERT_TRUE(schedule.banner());
  EXPECT_EQ(schedule.banner()->picture, "banner.jpg");
  EXPECT_EQ(schedule.banner()->link, "https://example.com/sale");
  // The day of kind "none" counts as named too; the three defaults do not.
  EXPECT_EQ(schedule.namedDays(), 2u);
}

TEST_F(ScheduleTest, OneDefaultGiftServesEveryDayAndTheBannerIsOptional) {
  // A lone object stands in for a list of one. The amount is the largest one accepted; the table
  // below shows 21474837 being refused.
  const ScheduleCheck check = parse(R"({"default": {"kind": "icecream", "amount": 21474836}})");
  ASSERT_TRUE(check.schedule) << testing::PrintToString(check.problems);
  for (int day = 1; day <= 31; ++day) {
    EXPECT_EQ(check.schedule->giftFor({2027, 1, day}), (Gift{GiftKind::icecream, 21474836, "", ""}));
  }
  EXPECT_FALSE(check.schedule->banner());
}

// One faulty schedule and the words its refusal must contain. A case should have a single fault,
// so that the expected words can only come from that fault.
struct BadSchedule {
  const char* name;
  const char* text;
  const char* problem;  // a part of the problem reported
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadSchedule. Without it a failure would print the struct's raw contents instead of the case
// name.
void PrintTo(const BadSchedule& each, std::ostream* out) { *out << each.name; }

// Inherits the fixture, so each case starts with the same two pictures on disk.
class BadScheduleTest : public ScheduleTest, public testing::WithParamInterface<BadSchedule> {};

TEST_P(BadScheduleTest, IsRefusedSayingWhereAndWhat) {
  const ScheduleCheck check = parse(GetParam().text);
  EXPECT_FALSE(check.schedule);
  // A refusal without a reason would leave the operator nothing to correct, so an empty list fails
  // too.
  ASSERT_FALSE(check.problems.empty());
  // The problems are joined so that the expected words may be in any of them; their order and
  // number are not checked here.
  std::string all;
  for (const std::string& problem : check.problems) all += problem + "\n";
  EXPECT_NE(all.find(GetParam().problem), std::string::npos) << all;
}

// Most expected texts begin with the path of the faulty member, such as default.amount or
// days.2026-02-30, since that is how the operator finds the place. Amounts are whole numbers from
// 1 to 21474836, so the cases try 0, -5, 21474837, 2.5 and the text "5". Where a second fault
// could hide the first, the rest is kept valid: the misspelt "amout" stands beside a correct
// "amount", and the coupon with an amount names a picture that exists.
INSTANTIATE_TEST_SUITE_P(
    Schedules, BadScheduleTest,
    testing::Values(
        BadSchedule{"NotJson", "{\"default\": ", "not valid JSON"},
        BadSchedule{"NotAnObject", "[1, 2]", "must be a JSON object"},
        BadSchedule{"NoDefault", R"({"days": {}})", "default: missing"},
        BadSchedule{"EmptyDefaultList", R"({"default": []})", "default: the list of default gifts is empty"},
        BadSchedule{"UnknownKind", R"({"default": {"kind": "cake"}})", "default.kind: must be \"icecream\""},
        BadSchedule{"KindMissing", R"({"default": {"amount": 5}})", "default: needs \"kind\""},
        BadSchedule{"AmountMissing", R"({"default": {"kind": "icecream"}})", "default: needs \"amount\""},
        BadSchedule{"AmountZero", R"({"default": {"kind": "icecream", "amount": 0}})", "default.amount"},
        BadSchedule{"AmountNegative", R"({"default": {"kind": "icecream", "amount": -5}})", "default.amount"},
        BadSchedule{"AmountTooLargeForTheGame", R"({"default": {"kind": "icecream", "amount": 21474837}})",
                    "from 1 to 21474836"},
        BadSchedule{"AmountAsText", R"({"default": {"kind": "icecream", "amount": "5"}})", "default.amount"},
        BadSchedule{"AmountFractional", R"({"default": {"kind": "icecream", "amount": 2.5}})", "default.amount"},
        BadSchedule{"CouponWithoutPicture", R"({"default": {"kind": "coupon", "description": "x"}})",
                    "default: needs \"picture\""},
        BadSchedule{"MissingPicture", R"({"default": {"kind": "coupon", "picture": "gone.png"}})",
                    "default.picture: picture \"gone.png\" is not a file"},
        BadSchedule{"PictureOutsideTheFolder", R"({"default": {"kind": "coupon", "picture": "../xmas.png"}})",
                    "is not a picture file name"},
        BadSchedule{"PictureNotAPictureType", R"({"default": {"kind": "coupon", "picture": "notes.txt"}})",
                    "is not a picture file name"},
        BadSchedule{"TypoInAMember", R"({"default": {"kind": "icecream", "amout": 5, "amount": 5}})",
                    "default.amout: unknown member"},
        BadSchedule{"UnknownTopMember", R"({"default": {"kind": "none"}, "dayz": {}})", "dayz: unknown member"},
        BadSchedule{"AmountOnACoupon", R"({"default": {"kind": "coupon", "picture": "xmas.png", "amount": 5}})",
                    "default.amount: unknown member"},
        BadSchedule{"NotADate", R"({"default": {"kind": "none"}, "days": {"2026-02-30": {"kind": "none"}}})",
                    "days.2026-02-30: is not a date"},
        BadSchedule{"DaysNotAnObject", R"({"default": {"kind": "none"}, "days": []})", "days: must be an object"},
        BadSchedule{"NamedTwice",
                    R"({"default": {"kind": "none"}, "days": {"2026-12-24": {"kind": "none"}, "2026-12-24": {"kind": "none"}}})",
                    "named twice"},
        BadSchedule{"DescriptionNotText", R"({"default": {"kind": "icecream", "amount": 5, "description": 7}})",
                    "default.description: must be a text"},
        BadSchedule{"BannerLinkNotWeb",
                    R"({"default": {"kind": "none"}, "banner": {"picture": "banner.jpg", "link": "javascript:alert"}})",
                    "banner.link: must be an http"},
        BadSchedule{"BannerPictureMissing",
                    R"({"default": {"kind": "none"}, "banner": {"picture": "gone.jpg", "link": "https://example.com"}})",
                    "banner.picture"},
        BadSchedule{"BannerWithoutLink", R"({"default": {"kind": "none"}, "banner": {"picture": "banner.jpg"}})",
                    "banner: needs \"link\""}),
    test_support::ByName{});

TEST_F(ScheduleTest, EveryProblemIsReportedNotOnlyTheFirst) {
  // Three separate faults: the first default has no amount, the second names an absent picture,
  // and "tomorrow" is not a date. Parsing has to go on after each one, and the exact count also
  // catches a fault reported twice.
  const ScheduleCheck check = parse(R"({"default": [{"kind": "icecream"}, {"kind": "coupon", "picture": "gone.png"}],
                                        "days": {"tomorrow": {"kind": "none"}}})");
  EXPECT_FALSE(check.schedule);
  EXPECT_EQ(check.problems.size(), 3u) << testing::PrintToString(check.problems);
}

TEST_F(ScheduleTest, AnUnreadableFileIsOneProblem) {
  const ScheduleCheck check = readSchedule(folder_.path() / "absent.json", pictures_);
  EXPECT_FALSE(check.schedule);
  // Must be an ASSERT, because the next line reads problems[0].
  ASSERT_EQ(check.problems.size(), 1u);
  EXPECT_NE(check.problems[0].find("cannot read"), std::string::npos);
}

TEST(SampleSchedule, TheOneShippedForPlayingIsSound) {
  // Reads the sample in the source tree through the GLACIMO_SOURCE_DIR macro, so editing that
  // schedule or removing one of its pictures can fail this test.
  const std::filesystem::path samples = std::filesystem::path(GLACIMO_SOURCE_DIR) / "assets" / "server";
  const ScheduleCheck check = readSchedule(samples / "schedule.json", PictureFolder(samples / "pictures"));
  EXPECT_TRUE(check.schedule) << testing::PrintToString(check.problems);
}

}  // namespace
}  // namespace server
