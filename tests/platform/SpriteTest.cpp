#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Renderer.h"
#include "platform/core/Sprite.h"
#include "platform/testing/RecordingRenderer.h"
#include "tests/platform/SheetFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::NineSliceSprite;
using platform::Rect;
using platform::Size;
using platform::Sprite;
using platform::TextureRegion;

class SpriteTest : public SheetFixture {
 protected:
  SpriteTest() { EXPECT_TRUE(loadSampleSheet()); }
};

// Picture sizes in points are pixel sizes divided by the content scale factor.
struct ScaleCase {
  float factor;
  Size frameSize;  // trim.png, 24 x 14 before trimming
  Size fileSize;   // a 40 x 20 file
  Rect drawn;      // trim.png at (100, 100): its trimmed part inside the original box
};
void PrintTo(const ScaleCase& each, std::ostream* out) { *out << "content scale " << each.factor; }

class ContentScale : public SpriteTest, public testing::WithParamInterface<ScaleCase> {};

TEST_P(ContentScale, SizesAndDrawsPicturesInPoints) {
  const ScaleCase& c = GetParam();
  app.stage().setContentScaleFactor(c.factor);
  picture_files::writePng(file("file.png"), 40, 20);

  auto fromFile = Sprite::create("file.png");
  ASSERT_NE(fromFile, nullptr);
  EXPECT_EQ(fromFile->contentSize(), c.fileSize);

  Sprite* trimmed = scene->addChild(Sprite::createWithSpriteFrameName("trim.png"));
  ASSERT_NE(trimmed, nullptr);
  EXPECT_EQ(trimmed->contentSize(), c.frameSize);
  trimmed->setPosition(100, 100);
  const auto drawn = app.render();
  ASSERT_EQ(drawn.draws.size(), 1u);
  EXPECT_EQ(drawn.draws[0].worldRect, c.drawn);
  EXPECT_EQ(drawn.draws[0].region, (Rect{{0, 20}, {20, 10}}));
}

// The trimmed 20 x 10 part sits at (2 + 1, 2 - 2) in the 24 x 14 box centred on (100, 100).
INSTANTIATE_TEST_SUITE_P(Factors, ContentScale,
                         testing::Values(ScaleCase{1, {24, 14}, {40, 20}, {{91, 93}, {20, 10}}},
                                         ScaleCase{2, {12, 7}, {20, 10}, {{95.5f, 96.5f}, {10, 5}}}),
                         [](const testing::TestParamInfo<ScaleCase>& testCase) {
                           return test_support::caseName("Factor " + test_support::seconds(testCase.param.factor));
                         });

TEST_F(SpriteTest, ChangingTheFrameChangesTheContentSize) {
  auto sprite = Sprite::createWithSpriteFrameName("plain.png");
  EXPECT_EQ(sprite->contentSize(), (Size{32, 16}));
  EXPECT_TRUE(sprite->setSpriteFrame("turned.png"));
  EXPECT_EQ(sprite->contentSize(), (Size{20, 10}));  // as shown, not as stored
  EXPECT_FALSE(sprite->setSpriteFrame("absent.png"));
  EXPECT_EQ(sprite->frameName(), "turned.png");
}

// ----- Nine-slice sprites -----

// A 100 x 60 panel centred on (160, 240) covers (110, 210) to (210, 270);
// the 30 x 18 frame gives corners of 10 x 6.
class NineSliceTest : public SpriteTest {
 protected:
  NineSliceTest() {
    panel = scene->addChild(NineSliceSprite::createWithSpriteFrameName("panel.png"));
    panel->setContentSize({100, 60});
    panel->setPosition(160, 240);
  }
  NineSliceSprite* panel = nullptr;
};

TEST_F(NineSliceTest, DrawsNineRegionsCornersKeptAndMiddleStretched) {
  const auto drawn = app.render();
  ASSERT_EQ(drawn.draws.size(), 9u);
  // Top row first, left to right; the texture is y down, the world y up.
  EXPECT_EQ(drawn.draws[0].region, (Rect{{0, 32}, {10, 6}}));
  EXPECT_EQ(drawn.draws[0].worldRect, (Rect{{110, 264}, {10, 6}}));
  EXPECT_EQ(drawn.draws[4].region, (Rect{{10, 38}, {10, 6}}));
  EXPECT_EQ(drawn.draws[4].worldRect, (Rect{{120, 216}, {80, 48}}));
  EXPECT_EQ(drawn.draws[8].region, (Rect{{20, 44}, {10, 6}}));
  EXPECT_EQ(drawn.draws[8].worldRect, (Rect{{200, 210}, {10, 6}}));
}

TEST_F(NineSliceTest, KeepsItsChosenSizeWhenItsFrameChanges) {
  ASSERT_TRUE(panel->setSpriteFrame("plain.png"));
  EXPECT_EQ(panel->contentSize(), (Size{100, 60}));
}

TEST_F(NineSliceTest, TurnedFrameRegionsAreMappedIntoTheStoredPicture) {
  ASSERT_TRUE(panel->setSpriteFrame("panel_rot.png"));
  const auto drawn = app.render();
  ASSERT_EQ(drawn.draws.size(), 9u);
  // Stored turned clockwise at (42, 0), 18 wide and 30 tall: the picture's
  // pixel (u, v) is stored at (42 + 18 - v, u). The top-left corner
  // (u 0..10, v 0..6) is therefore stored at x 54..60, y 0..10.
  EXPECT_EQ(drawn.draws[0].region, (Rect{{54, 0}, {10, 6}}));
  EXPECT_TRUE(drawn.draws[0].rotated);
  EXPECT_EQ(drawn.draws[0].worldRect, (Rect{{110, 264}, {10, 6}}));
  // The middle (u 10..20, v 6..12) at x 48..54, y 10..20; the bottom-right (u 20..30, v 12..18) at x 42..48, y 20..30.
  EXPECT_EQ(drawn.draws[4].region, (Rect{{48, 10}, {10, 6}}));
  EXPECT_EQ(drawn.draws[8].region, (Rect{{42, 20}, {10, 6}}));
}

TEST(TextureRegion, SubRegionOfATurnedRegion) {
  // A 40 x 16 picture stored turned at (100, 50): it takes x 100..116, y 50..90.
  const TextureRegion whole{nullptr, {{100, 50}, {40, 16}}, true};
  const TextureRegion part = whole.subRegion({{5, 2}, {10, 4}});  // u 5..15, v 2..6
  EXPECT_TRUE(part.rotated);
  EXPECT_EQ(part.rect, (Rect{{110, 55}, {10, 4}}));  // x 100 + 16 - 6, y 50 + 5

  const TextureRegion plain{nullptr, {{100, 50}, {40, 16}}, false};
  EXPECT_EQ(plain.subRegion({{5, 2}, {10, 4}}).rect, (Rect{{105, 52}, {10, 4}}));
}

}  // namespace
