#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Label.h"
#include "platform/testing/RecordingRenderer.h"
#include "tests/platform/SceneFixture.h"

namespace {

using platform::Label;
using platform::Size;

class LabelTest : public SceneFixture {
 protected:
  // A line width of 0 leaves the text on one line.
  static Size measured(const std::string& text, float fontSize, float lineWidth = 0) {
    return Label::createWithSystemFont(text, fontSize, lineWidth)->contentSize();
  }
};

// Has no spaces, so it can wrap only between characters.
const std::string kChinese = "冰淇淋工廠每天都生產很多好吃的冰淇淋球";

TEST_F(LabelTest, SizeIsMeasuredFromTheFont) {
  const Size shortText = measured("Ice", 20);
  const Size longText = measured("Ice cream factory", 20);
  EXPECT_GT(shortText.width, 0);
  EXPECT_GT(shortText.height, 10);
  EXPECT_GT(longText.width, shortText.width * 2);
  // The height comes from the font and not from the letters: the y in the longer text reaches
  // below the line and adds nothing.
  EXPECT_EQ(longText.height, shortText.height);
  EXPECT_GT(measured("Ice", 40).height, shortText.height * 1.5f);
}

TEST_F(LabelTest, TextChangeResizesAndEmptyTextHasNoSize) {
  auto label = Label::createWithSystemFont("12", 20);
  const float before = label->contentSize().width;
  label->setString("12,345,678");
  EXPECT_GT(label->contentSize().width, before);
  label->setString("");
  EXPECT_EQ(label->contentSize(), (Size{0, 0}));
}

TEST_F(LabelTest, AShrunkLabelFitsItsWidthEvenlyAndAFittingOneKeepsItsSize) {
  auto label = Label::createWithSystemFont("900,000,000,000,000,000,000", 12);
  // The text has to be wider than 100 to begin with, or shrinking would have nothing to do.
  const float natural = label->contentSize().width;
  ASSERT_GT(natural, 100);
  label->shrinkToWidth(100);
  EXPECT_NEAR(label->worldBoundingBox().size.width, 100, 0.01f);
  EXPECT_FLOAT_EQ(label->scaleX(), label->scaleY());
  label->setString("500");
  label->shrinkToWidth(100);
  EXPECT_FLOAT_EQ(label->scaleX(), 1) << "a short text grows back to its size";
  // Empty text has a width of 0, which must not be divided by; the scale stays 1.
  label->setString("");
  label->shrinkToWidth(100);
  EXPECT_FLOAT_EQ(label->scaleX(), 1);
}

TEST_F(LabelTest, ChineseTextWithoutSpacesWrapsAtTheLineWidth) {
  const Size oneLine = measured(kChinese, 20);
  const Size wide = measured(kChinese, 20, 200);
  const Size narrow = measured(kChinese, 20, 80);

  EXPECT_GT(oneLine.width, 200);
  // A wrapped label is as wide as the line width it was given, not as its longest line.
  EXPECT_EQ(wide.width, 200);
  EXPECT_GE(wide.height, oneLine.height * 2);
  EXPECT_GT(narrow.height, wide.height);
  // Whole lines only.
  EXPECT_FLOAT_EQ(narrow.height / oneLine.height, std::round(narrow.height / oneLine.height));
}

TEST_F(LabelTest, TextIsDrawnAtFontSizeTimesTheContentScaleFactor) {
  // Measured before the factor changes, so that it can serve as the reference.
  const Size atOne = measured("Glacimo 123", 20);
  app.stage().setContentScaleFactor(2);
  Label* label = scene->addChild(Label::createWithSystemFont("Glacimo 123", 20));
  label->setPosition(160, 240);

  // The size in points barely changes; the picture has twice the pixels.
  EXPECT_NEAR(label->contentSize().width, atOne.width, atOne.width * 0.1f);
  EXPECT_NEAR(label->contentSize().height, atOne.height, atOne.height * 0.1f);
  const auto drawn = app.render();
  ASSERT_EQ(drawn.draws.size(), 1u);
  // The region counts pixels of the texture and worldRect counts design points, so a factor of 2
  // makes the region twice as large, give or take a pixel of rounding.
  EXPECT_NEAR(drawn.draws[0].region.size.width, 2 * drawn.draws[0].worldRect.size.width, 1);
  EXPECT_NEAR(drawn.draws[0].region.size.height, 2 * drawn.draws[0].worldRect.size.height, 1);
  EXPECT_FLOAT_EQ(drawn.draws[0].worldRect.midX(), 160);
}

TEST_F(LabelTest, ScaledDownArtStillGetsTextAtTheScreensPixels) {
  const Size atOne = measured("冰淇淋 123", 10);
  // A small screen: one pixel a design point, its art drawn at 0.6 pixels a point.
  app.stage().setContentScaleFactor(0.6f);
  // A factor below 1 must not shrink the text's texture: the size equals the one at factor 1, and
  // the region matches worldRect one to one instead of at 0.6.
  Label* label = scene->addChild(Label::createWithSystemFont("冰淇淋 123", 10));
  EXPECT_EQ(label->contentSize(), atOne);
  const auto drawn = app.render();
  ASSERT_EQ(drawn.draws.size(), 1u);
  EXPECT_NEAR(drawn.draws[0].region.size.height, drawn.draws[0].worldRect.size.height, 1)
      << "a pixel of text for each pixel of screen";
}

}  // namespace
