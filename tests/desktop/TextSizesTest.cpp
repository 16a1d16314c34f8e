// A few open faces serve every text size: a text drawn after other sizes is
// drawn exactly as by a font just opened at its size, and the sizes a screen
// keeps changing keep faces of their own.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include "platform/core/Texture.h"
#include "platform/text/FontFaces.h"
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
                                     block("99,999,999", 8), block("99,999,999", 30)};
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

class FontFacesOfOneFont : public TextSizes {
 protected:
  void SetUp() override {
    TextSizes::SetUp();
    ASSERT_EQ(TTF_Init(), 0);
  }
  void TearDown() override {
    faces_.reset();
    TTF_Quit();
  }
  _TTF_Font* sized(int pixelSize) {
    std::string failure;
    _TTF_Font* font = faces_->sizedTo(pixelSize, failure);
    EXPECT_NE(font, nullptr) << failure;
    return font;
  }

  std::unique_ptr<FontFaces> faces_ = std::make_unique<FontFaces>(findGameFont().value_or(FontLocation{}));
};

TEST_F(FontFacesOfOneFont, SizesAskedInTurnKeepTheirFacesAndANewSizeTakesTheLeastRecentlyAsked) {
  _TTF_Font* balance = sized(41);
  _TTF_Font* rate = sized(27);
  for (int frame = 0; frame < 5; ++frame) {
    EXPECT_EQ(sized(41), balance);
    EXPECT_EQ(sized(27), rate);
  }
  _TTF_Font* title = sized(53);
  EXPECT_EQ(faces_->open(), FontFaces::kFaces);
  EXPECT_EQ(sized(41), balance);
  // 27 was asked for least recently: its face now serves 60.
  EXPECT_EQ(sized(60), rate);
  EXPECT_EQ(faces_->open(), FontFaces::kFaces);
  EXPECT_EQ(sized(53), title);
  // The face taken over is set to its new size.
  const FontLocation font = *findGameFont();
  _TTF_Font* opened = TTF_OpenFontIndex(font.path.c_str(), 60, font.faceIndex);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(TTF_FontHeight(sized(60)), TTF_FontHeight(opened));
  TTF_CloseFont(opened);
}

TEST_F(FontFacesOfOneFont, AFontThatCannotBeOpenedSaysWhy) {
  FontFaces missing({"/nonexistent/font.ttc", 0});
  std::string failure;
  EXPECT_EQ(missing.sizedTo(20, failure), nullptr);
  EXPECT_FALSE(failure.empty());
  EXPECT_EQ(missing.open(), 0u);
}

}  // namespace
}  // namespace platform
