// A character the font has no glyph for is left out of its text, which shows
// the rest, and the first such character is logged once.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/services/Log.h"
#include "platform/text/TtfTextShaper.h"

namespace platform {
namespace {

TextBlock block(const std::string& text) {
  TextBlock made;
  made.text = text;
  made.fontPixelSize = 24;
  return made;
}

struct LeftOut {
  const char* text;
  // Only the missing character goes: the text around it keeps both spaces in "Level  12", and a
  // text of nothing but an emoji becomes one empty line, not an empty list.
  const char* shown;
};

void PrintTo(const LeftOut& leftOut, std::ostream* out) { *out << '"' << leftOut.text << "\" shows \"" << leftOut.shown << '"'; }

class MissingGlyphs : public testing::TestWithParam<LeftOut> {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the body may dereference findGameFont()
    // without a check.
    if (!findGameFont()) GTEST_SKIP() << "no font for Traditional Chinese is installed";
  }
};

// The game's font (Noto Sans CJK) has no emoji and no Thai.
INSTANTIATE_TEST_SUITE_P(Texts, MissingGlyphs,
                         testing::Values(LeftOut{"冰淇淋\xF0\x9F\x8D\xA6工廠", "冰淇淋工廠"},
                                         LeftOut{"Level \xE0\xB8\x81 12", "Level  12"},
                                         LeftOut{"\xF0\x9F\x8D\xA6", ""}, LeftOut{"每日禮物 99", "每日禮物 99"}),
                         [](const testing::TestParamInfo<LeftOut>& tested) { return "text" + std::to_string(tested.index); });

TEST_P(MissingGlyphs, TheTextShowsTheRest) {
  TtfTextShaper shaper(*findGameFont());
  EXPECT_EQ(shaper.wrapLines(block(GetParam().text)), std::vector<std::string>{GetParam().shown});
  // A second shaper measures the expected text, so nothing the first one remembers about missing
  // characters can affect the reference width.
  TtfTextShaper reference(*findGameFont());
  EXPECT_EQ(shaper.measure(block(GetParam().text)).width, reference.measure(block(GetParam().shown)).width);
}

TEST(MissingGlyph, IsLoggedOnceWithItsCharacter) {
  if (!findGameFont()) GTEST_SKIP() << "no font for Traditional Chinese is installed";
  std::vector<std::string> lines;
  setLogSink([&](const std::string& line) { lines.push_back(line); });
  TtfTextShaper shaper(*findGameFont());
  shaper.render(block("冰\xF0\x9F\x8D\xA6"));
  // A different missing character, so a log kept once per character would give two lines and fail.
  shaper.render(block("淇\xF0\x9F\x8D\xA9"));
  // The sink refers to the local vector, so it is taken out before an assertion below can return
  // from the test.
  setLogSink({});
  std::vector<std::string> aboutGlyphs;
  for (const std::string& line : lines) {
    if (line.find("no glyph") != std::string::npos) aboutGlyphs.push_back(line);
  }
  ASSERT_EQ(aboutGlyphs.size(), 1u);
  EXPECT_NE(aboutGlyphs[0].find("U+1F366"), std::string::npos) << aboutGlyphs[0];
}

}  // namespace
}  // namespace platform
