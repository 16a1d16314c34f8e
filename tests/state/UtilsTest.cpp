#include "state/Utils.h"

#include <gtest/gtest.h>

#include <string>
#include "tests/support/TestSupport.h"

using platform::BigNumber;

namespace {

struct TextCase {
  const char* input;
  const char* expected;
};
void PrintTo(const TextCase& each, std::ostream* out) { *out << "\"" << each.input << "\""; }

class InsertSep : public testing::TestWithParam<TextCase> {};

TEST_P(InsertSep, GroupsDigitsByThreeFromTheRight) {
  const std::string input = GetParam().input;
  EXPECT_EQ(Utils::insertSep(input), GetParam().expected);
  EXPECT_EQ(input, GetParam().input);  // taken by value: the caller's text is unchanged
}

INSTANTIATE_TEST_SUITE_P(Lengths, InsertSep,
                         testing::Values(TextCase{"", ""}, TextCase{"7", "7"}, TextCase{"12", "12"},
                                         TextCase{"123", "123"}, TextCase{"1234", "1,234"},
                                         TextCase{"123456", "123,456"}, TextCase{"1234567", "1,234,567"},
                                         TextCase{"1000000000000", "1,000,000,000,000"},
                                         TextCase{"123456789012345678901234567890",
                                                  "123,456,789,012,345,678,901,234,567,890"}),
                         [](const testing::TestParamInfo<TextCase>& testCase) {
                           return test_support::caseName(std::string("Digits ") + testCase.param.input);
                         });

// A BigNumber given as text and the text a display format makes of it.
struct DisplayCase {
  const char* name;
  std::string (*format)(const BigNumber&);
  const char* value;
  const char* expected;
};
void PrintTo(const DisplayCase& each, std::ostream* out) { *out << each.name; }

class DisplayFormat : public testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayFormat, ShowsTheValueAsThePlayerSeesIt) {
  EXPECT_EQ(GetParam().format(BigNumber(std::string_view(GetParam().value))), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DisplayFormat,
    testing::Values(DisplayCase{"BalanceBelowOneBall", Utils::balanceText, "99", "0粒"},
                    DisplayCase{"BalanceDropsHundredths", Utils::balanceText, "123456", "1,234粒"},
                    DisplayCase{"BalanceZero", Utils::balanceText, "0", "0粒"},
                    DisplayCase{"BalanceHuge", Utils::balanceText, "100000000000000000000", "1,000,000,000,000,000,000粒"},
                    DisplayCase{"RateZero", Utils::rateText, "0", "0.0/秒"},
                    DisplayCase{"RateBelowOne", Utils::rateText, "7", "0.7/秒"},
                    DisplayCase{"RateWithSeparator", Utils::rateText, "12345", "1,234.5/秒"},
                    DisplayCase{"RateWholeNumber", Utils::rateText, "10", "1.0/秒"},
                    DisplayCase{"Loss", Utils::lossText, "1000", "-100.0/秒"},
                    DisplayCase{"LossSmall", Utils::lossText, "3", "-0.3/秒"},
                    DisplayCase{"TapOne", Utils::tapText, "1", "+1"},
                    DisplayCase{"TapNoSeparators", Utils::tapText, "100000000", "+100000000"},
                    DisplayCase{"Price", Utils::priceText, "1777777", "1,777,777"},
                    DisplayCase{"PriceSmall", Utils::priceText, "15", "15"}),
    [](const auto& test) { return std::string(test.param.name); });

// The addresses are process-wide; each test puts the default back.
class ServerAddress : public testing::Test {
 protected:
  ~ServerAddress() override { Utils::forgetServer(); }
};

TEST_F(ServerAddress, DefaultsNameOneSiteAndNoGiftServer) {
  EXPECT_EQ(Utils::API_HOST, Utils::SITE_URL + "/api/v1/%s");
  EXPECT_TRUE(Utils::SITE_URL.starts_with("https://"));
  EXPECT_FALSE(Utils::SITE_URL.ends_with("/"));
  EXPECT_FALSE(Utils::hasServer());
}

TEST_F(ServerAddress, SetServerMovesBothAddresses) {
  ASSERT_TRUE(Utils::setServer("HTTP://localhost:8080/"));
  EXPECT_TRUE(Utils::hasServer());
  EXPECT_EQ(Utils::SITE_URL, "http://localhost:8080");
  EXPECT_EQ(Utils::API_HOST, "http://localhost:8080/api/v1/%s");
  EXPECT_EQ(Utils::apiUrl("records.json?month_offset=-1&udid=abc"),
            "http://localhost:8080/api/v1/records.json?month_offset=-1&udid=abc");
  Utils::forgetServer();
  EXPECT_FALSE(Utils::hasServer());
  EXPECT_EQ(Utils::SITE_URL, "https://glacimo.example");
}

TEST_F(ServerAddress, AcceptsNamesAndAddressesWithPorts) {
  for (const char* good : {"https://gifts.glacimo.example", "http://127.0.0.1:1", "http://[::1]:65535",
                           "https://a-b.example:443/"}) {
    EXPECT_TRUE(Utils::setServer(good)) << good;
  }
}

TEST_F(ServerAddress, SetServerRefusesAddressesThatDoNotParse) {
  const std::string before = Utils::API_HOST;
  for (const char* bad : {"", "localhost:8080", "ftp://host", "https://", "http://a b", "http://host/%s",
                          "http://host/path", "http://host:0", "http://host:65536", "http://host:80x", "http://host:",
                          "http://user:secret@host", "http://-host", "http://host..example", "http://host?x=1",
                          "http://[::1", "http://ho%73t"}) {
    EXPECT_FALSE(Utils::setServer(bad)) << bad;
  }
  EXPECT_EQ(Utils::API_HOST, before);
  EXPECT_FALSE(Utils::hasServer());
}

// The fan page is process-wide too; each test puts the default back.
class FanPage : public testing::Test {
 protected:
  FanPage() : page_(Utils::FACEBOOK_PAGE) {}
  ~FanPage() override { Utils::setFacebookPage(page_); }

 private:
  std::string page_;
};

TEST_F(FanPage, DefaultIsAWebPageAndWebPagesReplaceIt) {
  EXPECT_TRUE(Utils::FACEBOOK_PAGE.starts_with("https://"));
  ASSERT_TRUE(Utils::setFacebookPage("http://fans.example/%E5%86%B0?ref=game"));
  EXPECT_EQ(Utils::FACEBOOK_PAGE, "http://fans.example/%E5%86%B0?ref=game");
}

TEST_F(FanPage, AnythingButAnHttpOrHttpsPageIsRefused) {
  const std::string before = Utils::FACEBOOK_PAGE;
  for (const char* bad : {"", "www.facebook.com/page", "file:///etc/passwd", "javascript:alert(1)", "ftp://host/x",
                          "https://", "https:///path", "HTTP://host", "https://a b", "https://host/\n"}) {
    EXPECT_FALSE(Utils::setFacebookPage(bad)) << bad;
  }
  EXPECT_EQ(Utils::FACEBOOK_PAGE, before);
}

}  // namespace
