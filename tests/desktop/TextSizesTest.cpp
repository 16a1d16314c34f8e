// One open face serves every text size: a text drawn after other sizes is
// drawn exactly as by a font just opened at its size.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Texture.h"
#include "platform/text/TtfTextShaper.h"

namespace platform {
namespace {

TextBlock block(const std::string& text, float size, float maxLineWidth = 0) {
  TextBlock made;
  made.text = text;
  made.fontPixelSize = size;
  made.maxLineWidth = maxLineWidth;
  return made;
}

struct Drawn {
  Size size;
  std::vector<std::string> lines;
  std::vector<std::uint8_t> rgba;
};

Drawn drawWith(TtfTextShaper& shaper, const TextBlock& text) {
  const std::shared_ptr<Texture> texture = shaper.render(text);
  EXPECT_NE(texture, nullptr);
  if (!texture || !texture->pixels()) return {};
  return {shaper.measure(text), shaper.wrapLines(text), texture->pixels()->rgba};
}

class TextSizes : public testing::Test {
 protected:
  void SetUp() override {
    if (!findGameFont()) GTEST_SKIP() << "no font for Traditional Chinese is installed";
  }
  TtfTextShaper freshShaper() { return TtfTextShaper(*findGameFont()); }
};

TEST_F(TextSizes, ATextAfterOtherSizesIsDrawnAsByAFontJustOpenedAtItsSize) {
  const std::vector<TextBlock> texts{block("冰淇淋工廠 Level 12", 24), block("每日禮物", 61),
                                     block("點擊升級口味，賺更多金幣 and more coins", 17, 120),
                                     block("99,999,999", 8)};
  TtfTextShaper shared = freshShaper();
  ASSERT_EQ(shared.openProblem(), std::nullopt);
  // Every size in turn, twice, so each is drawn after another size was set.
  for (int round = 0; round < 2; ++round) {
    for (const TextBlock& text : texts) {
      TtfTextShaper alone = freshShaper();
      const Drawn expected = drawWith(alone, text);
      const Drawn drawn = drawWith(shared, text);
      SCOPED_TRACE(text.text + " at " + std::to_string(text.fontPixelSize));
      EXPECT_EQ(drawn.size.width, expected.size.width);
      EXPECT_EQ(drawn.size.height, expected.size.height);
      EXPECT_EQ(drawn.lines, expected.lines);
      EXPECT_EQ(drawn.rgba, expected.rgba);
    }
  }
}

}  // namespace
}  // namespace platform
