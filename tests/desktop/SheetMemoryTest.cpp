// A canvas keeps the areas of a sheet it shows, at the size it shows them,
// and lets the decoded sheet go: every frame is drawn exactly as from a sheet
// that is never let go, and a sheet is decoded once a frame at most.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DrawingFixture.h"
#include "platform/core/Sprite.h"
#include "platform/sdl/ScaledCopies.h"

namespace platform {
namespace {

constexpr int kFrame = 48;

// Every pixel differs, and a band of them lets the background through in part.
Color4B sheetColour(int x, int y) {
  return {static_cast<std::uint8_t>(17 * x), static_cast<std::uint8_t>(23 * y), static_cast<std::uint8_t>(255 - 9 * x),
          static_cast<std::uint8_t>(y % 4 == 1 ? 120 : (x % 5 == 0 ? 0 : 255))};
}

Color4B wholeColour(int x, int y) {
  return {static_cast<std::uint8_t>(40 + 30 * x), 200, static_cast<std::uint8_t>(60 * y), 255};
}

// A picture of painted pixels that decodes them anew on every ask, counting the decodes.
struct CountedPicture {
  using Colour = std::function<Color4B(int x, int y)>;

  CountedPicture(int width, int height, Colour paintedColour, bool decodable = true,
                 std::shared_ptr<std::vector<int>> decodedWidths = std::make_shared<std::vector<int>>())
      : colour(std::move(paintedColour)), painted(DrawingFixture::paint(width, height, colour)) {
    const std::shared_ptr<const PixelData> pixels = painted->pixels();
    counted = std::make_shared<Texture>("counted", width, height,
                                        [pixels, decodes = decodes, decodable, decodedWidths,
                                         width]() -> std::shared_ptr<const PixelData> {
                                          ++*decodes;
                                          decodedWidths->push_back(width);
                                          if (!decodable) return nullptr;
                                          return std::make_shared<PixelData>(*pixels);
                                        });
  }

  // The pixels of an area of the picture as a picture of their own.
  std::shared_ptr<Texture> cut(const Rect& area) const {
    const int left = static_cast<int>(area.origin.x);
    const int top = static_cast<int>(area.origin.y);
    return DrawingFixture::paint(static_cast<int>(area.size.width), static_cast<int>(area.size.height),
                                 [&](int x, int y) { return colour(left + x, top + y); });
  }

  Colour colour;
  std::shared_ptr<Texture> painted;
  std::shared_ptr<Texture> counted;
  std::shared_ptr<int> decodes = std::make_shared<int>(0);
};

std::string text(Color4B colour) {
  return "(" + std::to_string(colour.r) + ", " + std::to_string(colour.g) + ", " + std::to_string(colour.b) + ", " +
         std::to_string(colour.a) + ")";
}

SpriteFrame area(std::shared_ptr<Texture> sheet, float left, float top, float width, float height, bool rotated) {
  SpriteFrame frame;
  frame.name = "area";
  frame.texture = std::move(sheet);
  frame.rectInTexture = {{left, top}, {width, height}};
  frame.rotated = rotated;
  frame.originalSize = frame.rectInTexture.size;
  return frame;
}

// Where each sprite stands and how it shows its area.
struct Placed {
  SpriteFrame frame;
  float x;
  float y;
  float scale;
  std::uint8_t opacity;
};

// One stage at a time: the same scene shows the counted pictures for the
// canvas and the reference pictures for the reference canvas in turn.
class SheetMemory : public DrawingFixture {
 protected:
  void SetUp() override {
    makeStage(kFrame, kFrame);
    referenceCanvas_ = std::make_unique<SoftwareCanvas>(kFrame, kFrame);
  }

  // What the next frames show: placed, from the counted pictures.
  void show(std::vector<Placed> placed, std::vector<const CountedPicture*> pictures) {
    placed_ = std::move(placed);
    pictures_ = std::move(pictures);
  }

  // Draws the scene from the counted pictures and from pictures never let
  // go (an upright area at its own size from a picture of its pixels alone,
  // the rest from the painted picture): every pixel must be the same.
  void drawAndCompare() {
    build(true);
    referenceCanvas_->draw(*stage_);
    build(false);
    draw();
    for (int y = 0; y < kFrame; ++y) {
      for (int x = 0; x < kFrame; ++x) {
        const Color4B got = canvas_->pixelAt(x, y);
        const Color4B expected = referenceCanvas_->pixelAt(x, y);
        ASSERT_TRUE(got.r == expected.r && got.g == expected.g && got.b == expected.b && got.a == expected.a)
            << "at " << x << ", " << y << ": got " << text(got) << ", expected " << text(expected);
      }
    }
  }

  // Fills the scene with the shown sprites, from the reference pictures or the counted ones.
  void build(bool reference) {
    stage_->runningScene()->removeAllChildren();
    for (const Placed& one : placed_) {
      SpriteFrame frame = one.frame;
      for (const CountedPicture* picture : pictures_) {
        if (!reference || one.frame.texture != picture->counted) continue;
        const bool ownSize = !one.frame.rotated && one.scale == 1;
        if (ownSize) frame = SpriteFrame::wholeTexture(picture->cut(one.frame.rectInTexture));
        if (!ownSize) frame.texture = picture->painted;
      }
      auto sprite = Sprite::create();
      sprite->setSpriteFrame(frame);
      sprite->setPosition(one.x, one.y);
      sprite->setScale(one.scale);
      sprite->setOpacity(one.opacity);
      stage_->runningScene()->addChild(std::move(sprite));
    }
  }

  std::unique_ptr<SoftwareCanvas> referenceCanvas_;
  std::vector<Placed> placed_;
  std::vector<const CountedPicture*> pictures_;
};

TEST_F(SheetMemory, AScreenOfSheetAreasDecodesEachSheetOnceLetsItGoAndDrawsTheSame) {
  CountedPicture sheet(20, 16, sheetColour);
  CountedPicture whole(6, 5, wholeColour);
  show({{area(sheet.counted, 2, 1, 7, 5, false), 10, 38, 1, 255},
        {area(sheet.counted, 9, 6, 6, 4, false), 30, 38, 2.5f, 255},
        {area(sheet.counted, 1, 8, 5, 7, true), 12, 14, 1, 255},
        {area(sheet.counted, 11, 2, 4, 6, true), 34, 16, 3, 180},
        {area(sheet.counted, 3, 9, 6, 4, false), 24, 26, 1, 140},
        {area(whole.counted, 0, 0, 6, 5, false), 26, 8, 1, 255}},
       {&sheet, &whole});
  drawAndCompare();
  EXPECT_EQ(*sheet.decodes, 1);
  EXPECT_TRUE(sheet.counted->needsDecoding()) << "the sheet stayed decoded beside its copies";
  EXPECT_EQ(*whole.decodes, 1);
  EXPECT_FALSE(whole.counted->needsDecoding()) << "a picture drawn whole is its own copy";

  drawAndCompare();
  drawAndCompare();
  EXPECT_EQ(*sheet.decodes, 1);
  EXPECT_EQ(*whole.decodes, 1);
}

TEST_F(SheetMemory, TheLargestSheetIsDecodedFirstWhateverTheOrderOfDrawing) {
  // Its decode, the largest of the frame, then meets the fewest copies already made.
  const auto widths = std::make_shared<std::vector<int>>();
  CountedPicture small(12, 10, sheetColour, true, widths);
  CountedPicture large(20, 16, sheetColour, true, widths);
  CountedPicture middle(16, 12, sheetColour, true, widths);
  show({{area(small.counted, 2, 1, 7, 5, false), 10, 38, 1, 255},
        {area(middle.counted, 1, 8, 5, 3, false), 30, 30, 2, 255},
        {area(large.counted, 9, 6, 6, 4, false), 30, 10, 1, 255},
        {area(small.counted, 1, 6, 4, 4, true), 12, 14, 2, 255}},
       {&small, &large, &middle});
  drawAndCompare();
  EXPECT_EQ(*widths, (std::vector<int>{20, 16, 12}));
}

TEST_F(SheetMemory, ANewAreaAfterTheSheetWasLetGoDecodesItOnceMoreAndThenKeepsIt) {
  CountedPicture sheet(20, 16, sheetColour);
  show({{area(sheet.counted, 2, 1, 7, 5, false), 10, 38, 1, 255}}, {&sheet});
  drawAndCompare();
  ASSERT_EQ(*sheet.decodes, 1);

  // An animation's next picture, and a grid scrolled to new items.
  show({{area(sheet.counted, 9, 6, 6, 4, false), 10, 38, 1, 255}, {area(sheet.counted, 1, 8, 5, 7, true), 30, 20, 2, 255}},
       {&sheet});
  drawAndCompare();
  EXPECT_EQ(*sheet.decodes, 2);
  EXPECT_FALSE(sheet.counted->needsDecoding());
  show({{area(sheet.counted, 0, 0, 20, 3, false), 24, 30, 1.5f, 255}}, {&sheet});
  drawAndCompare();
  EXPECT_EQ(*sheet.decodes, 2);
}

TEST_F(SheetMemory, AnAreaTooLargeForACopyIsDrawnByTheRendererFromTheKeptDecode) {
  CountedPicture sheet(20, 16, sheetColour);
  // 3 000 x 3 000 pixels is more than a picture's copies may take.
  const float scale = 3000.0f / 6;
  ASSERT_GT(3000LL * 3000, ScaledCopies::kMaxPixels);
  show({{area(sheet.counted, 9, 6, 6, 6, false), 24, 24, scale, 255}, {area(sheet.counted, 2, 1, 7, 5, false), 10, 38, 1, 255}},
       {&sheet});
  drawAndCompare();
  drawAndCompare();
  EXPECT_EQ(*sheet.decodes, 1);
  EXPECT_FALSE(sheet.counted->needsDecoding());
}

TEST_F(SheetMemory, ASheetThatCannotBeDecodedIsTriedOnceAndTheRestStillDrawn) {
  constexpr Color4B kGreen{40, 200, 90, 255};
  CountedPicture broken(20, 16, sheetColour, false);
  CountedPicture whole(6, 5, [](int, int) { return kGreen; });
  show({{area(broken.counted, 2, 1, 7, 5, false), 10, 38, 1, 255}, {area(whole.counted, 0, 0, 6, 5, false), 26, 8, 2, 255}},
       {&whole});
  build(false);
  draw();
  draw();
  EXPECT_EQ(*broken.decodes, 1);
  EXPECT_EQ(*whole.decodes, 1);
  EXPECT_TRUE(near(canvas_->pixelAt(10, 10), {0, 0, 0, 255})) << "the broken sheet's area stays empty";
  EXPECT_TRUE(near(canvas_->pixelAt(26, 40), kGreen));
}

}  // namespace
}  // namespace platform
