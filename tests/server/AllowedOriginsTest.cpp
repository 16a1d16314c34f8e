// Which origins may be allowed to read the replies from a browser.
#include <gtest/gtest.h>

#include "server/AllowedOrigins.h"
#include "tests/support/TestSupport.h"

namespace server {
namespace {

// Checks which texts are accepted as an origin and how the set of allowed origins matches. Each
// row of the table goes to problemWith, which returns a problem or else writes the accepted form
// to its second argument; kept holds that form. The last test covers the set itself, which allows
// nothing until an origin is added and then compares exactly.
struct OriginCase {
  const char* name;
  const char* text;
  const char* kept;  // nullptr: refused
};
// GoogleTest finds this by the argument's type and prints the case's name in place of the struct's
// raw bytes.
void PrintTo(const OriginCase& each, std::ostream* out) { *out << each.name; }

class OriginTest : public testing::TestWithParam<OriginCase> {};

TEST_P(OriginTest, IsAPlainSchemeHostAndPort) {
  // A marker value: a refused text must leave the output as it was, which an empty string would
  // not show as clearly.
  std::string origin = "untouched";
  const auto problem = AllowedOrigins::problemWith(GetParam().text, &origin);
  if (GetParam().kept) {
    EXPECT_FALSE(problem) << *problem;
    EXPECT_EQ(origin, GetParam().kept);
  } else {
    ASSERT_TRUE(problem);
    // The message has to quote the refused text, so that whoever set it can find it.
    EXPECT_NE(problem->find(GetParam().text), std::string::npos) << *problem;
    EXPECT_EQ(origin, "untouched");
  }
}

// Only UpperCase is kept in another form than given: scheme and host become lower case, as
// browsers send them. A browser's Origin header has no path and no final slash, so those are
// refused and not trimmed. Ports run from 1 to 65535, which rules out 0 and 70000.
INSTANTIATE_TEST_SUITE_P(
    Origins, OriginTest,
    testing::Values(OriginCase{"Https", "https://play.example.com", "https://play.example.com"},
                    OriginCase{"HttpWithPort", "http://localhost:8000", "http://localhost:8000"},
                    OriginCase{"UpperCase", "HTTPS://Play.Example.COM", "https://play.example.com"},
                    OriginCase{"Ipv4", "http://127.0.0.1:5173", "http://127.0.0.1:5173"},
                    OriginCase{"Ipv6", "http://[::1]:8080", "http://[::1]:8080"},
                    OriginCase{"TrailingSlash", "https://play.example.com/", nullptr},
                    OriginCase{"Path", "https://play.example.com/game", nullptr},
                    OriginCase{"Query", "https://play.example.com?x=1", nullptr},
                    OriginCase{"UserInfo", "https://user@play.example.com", nullptr},
                    OriginCase{"NoScheme", "play.example.com", nullptr},
                    OriginCase{"OtherScheme", "ftp://play.example.com", nullptr},
                    OriginCase{"Wildcard", "*", nullptr},
                    OriginCase{"Null", "null", nullptr},
                    OriginCase{"NoHost", "https://", nullptr},
                    OriginCase{"EmptyPort", "https://play.example.com:", nullptr},
                    OriginCase{"PortTooLarge", "https://play.example.com:70000", nullptr},
                    OriginCase{"PortZero", "https://play.example.com:0", nullptr},
                    OriginCase{"LeadingDot", "https://.example.com", nullptr},
                    OriginCase{"Space", "https://play example.com", nullptr},
                    OriginCase{"UnclosedBracket", "http://[::1:8080", nullptr},
                    OriginCase{"NewLine", "https://play.example.com\r\nX-Evil: 1", nullptr}),
    test_support::ByName{});

TEST(AllowedOrigins, AllowOnlyTheOriginsAddedExactly) {
  AllowedOrigins origins;
  EXPECT_FALSE(origins.any());
  EXPECT_FALSE(origins.allows(""));
  origins.add("https://play.example.com");
  EXPECT_TRUE(origins.allows("https://play.example.com"));
  // A shortened host, a final slash and upper case all fail: allows() compares the text as it is,
  // and the lower case comes from problemWith.
  for (const char* other : {"", "https://play.example.co", "https://play.example.com/", "https://PLAY.example.com"}) {
    EXPECT_FALSE(origins.allows(other)) << other;
  }
}

}  // namespace
}  // namespace server
