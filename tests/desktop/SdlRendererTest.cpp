#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "DrawingFixture.h"
#include "platform/core/Label.h"
#include "platform/core/Sprite.h"
#include "platform/sdl/SdlRenderer.h"

namespace platform {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kYellow{255, 255, 0, 255};
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kMagenta{255, 0, 255, 255};

// Puts a picture of shown size into a sheet at (left, top), turned a quarter
// clockwise when rotated; the rest of the sheet is magenta, so reading
// outside the frame shows.
std::function<Color4B(int, int)> sheetWith(int left, int top, int shownWidth, int shownHeight, bool rotated,
                                           std::function<Color4B(int u, int v)> shown) {
  return [=](int x, int y) {
    const int sx = x - left;
    const int sy = y - top;
    const int storedWidth = rotated ? shownHeight : shownWidth;
    const int storedHeight = rotated ? shownWidth : shownHeight;
    if (sx < 0 || sy < 0 || sx >= storedWidth || sy >= storedHeight) return kMagenta;
    // Turning clockwise sent shown (u, v) to stored (h - 1 - v, u).
    return rotated ? shown(sy, shownHeight - 1 - sx) : shown(sx, sy);
  };
}

SpriteFrame frameIn(std::shared_ptr<Texture> sheet, int left, int top, int shownWidth, int shownHeight, bool rotated) {
  SpriteFrame frame;
  frame.name = "picture.png";
  frame.texture = std::move(sheet);
  frame.rectInTexture = {{static_cast<float>(left), static_cast<float>(top)},
                         {static_cast<float>(shownWidth), static_cast<float>(shownHeight)}};
  frame.rotated = rotated;
  frame.originalSize = frame.rectInTexture.size;
  return frame;
}

class SheetFrameDrawing : public DrawingFixture, public testing::WithParamInterface<bool> {};

// A 6 x 4 picture of four coloured quarters, scaled five times, centred in a 40 x 40 frame.
TEST_P(SheetFrameDrawing, ShowsThePictureUpright) {
  makeStage(40, 40);
  const bool rotated = GetParam();
  const auto quarters = [](int u, int v) { return v < 2 ? (u < 3 ? kRed : kGreen) : (u < 3 ? kBlue : kYellow); };
  auto sheet = paint(12, 10, sheetWith(3, 2, 6, 4, rotated, quarters));
  auto sprite = Sprite::create();
  sprite->setSpriteFrame(frameIn(sheet, 3, 2, 6, 4, rotated));
  sprite->setPosition(20, 20);
  sprite->setScale(5);
  stage_->runningScene()->addChild(std::move(sprite));
  draw();

  // The sprite covers pixels 5..35 across and 10..30 down.
  EXPECT_TRUE(near(canvas_->pixelAt(10, 14), kRed));
  EXPECT_TRUE(near(canvas_->pixelAt(30, 14), kGreen));
  EXPECT_TRUE(near(canvas_->pixelAt(10, 26), kBlue));
  EXPECT_TRUE(near(canvas_->pixelAt(30, 26), kYellow));
  EXPECT_TRUE(near(canvas_->pixelAt(2, 20), kBlack));
  EXPECT_TRUE(near(canvas_->pixelAt(20, 33), kBlack));
}

TEST_P(SheetFrameDrawing, NineSliceKeepsCornersAndStretchesTheMiddle) {
  // A 30 x 30 design on 120 x 120 pixels: four pixels a point.
  makeStage(120, 30);
  const bool rotated = GetParam();
  // Nine cells of 2 x 2 pixels, each its own colour.
  const auto cellColour = [](int column, int row) {
    return Color4B{static_cast<std::uint8_t>(40 + 100 * column), static_cast<std::uint8_t>(40 + 100 * row), 200, 255};
  };
  auto sheet = paint(10, 10, sheetWith(1, 2, 6, 6, rotated, [&](int u, int v) { return cellColour(u / 2, v / 2); }));
  auto panel = makeNode<NineSliceSprite>();
  panel->setSpriteFrame(frameIn(sheet, 1, 2, 6, 6, rotated));
  panel->setContentSize({28, 28});
  panel->setPosition(15, 15);
  stage_->runningScene()->addChild(std::move(panel));
  draw();

  // The panel covers pixels 4..116; corners stay 2 points (8 pixels) wide.
  struct Probe {
    int x, y, column, row;
  };
  for (const Probe probe : {Probe{8, 8, 0, 0}, Probe{60, 8, 1, 0}, Probe{112, 8, 2, 0}, Probe{8, 60, 0, 1},
                            Probe{60, 60, 1, 1}, Probe{112, 60, 2, 1}, Probe{8, 112, 0, 2}, Probe{60, 112, 1, 2},
                            Probe{112, 112, 2, 2}, Probe{20, 60, 1, 1}}) {
    EXPECT_TRUE(near(canvas_->pixelAt(probe.x, probe.y), cellColour(probe.column, probe.row)))
        << "at " << probe.x << ", " << probe.y;
  }
  EXPECT_TRUE(near(canvas_->pixelAt(2, 60), kBlack));
}

INSTANTIATE_TEST_SUITE_P(StoredUprightOrTurned, SheetFrameDrawing, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) { return param.param ? "Rotated" : "Upright"; });

// A stretched panel placed at fractions of a pixel. Its corners are drawn
// straight from the picture when they keep their pixel size, as the game's
// panels do at the content scale that matches the screen, and from scaled
// copies when they do not; the middle parts are always stretched.
struct PanelPlacement {
  const char* name;
  float framePixels;
  float designPoints;
  float contentScale;
  Vec2 centre;
  Size size;
};

void PrintTo(const PanelPlacement& placement, std::ostream* out) { *out << placement.name; }

class StretchedPanel : public DrawingFixture,
                       public testing::WithParamInterface<std::tuple<PanelPlacement, bool>> {
 protected:
  static Color4B cellColour(int column, int row) {
    return Color4B{static_cast<std::uint8_t>(40 + 100 * column), static_cast<std::uint8_t>(40 + 100 * row), 200, 255};
  }
  // Which cell of `row` (or of `column`, when `across` is false) a colour is, or -1.
  static int cellOf(Color4B colour, int fixed, bool across) {
    for (int cell = 0; cell < 3; ++cell) {
      if (near(colour, across ? cellColour(cell, fixed) : cellColour(fixed, cell))) return cell;
    }
    return -1;
  }
  // Walks pixels first..last along one line: each must be the art of the
  // line's cells, in order, all three of them, with nothing in between.
  void expectCellsInOrder(int first, int last, const std::function<Color4B(int)>& pixel, int fixed, bool across) {
    int previous = 0;
    for (int at = first; at <= last; ++at) {
      const int cell = cellOf(pixel(at), fixed, across);
      const Color4B seen = pixel(at);
      ASSERT_GE(cell, previous) << (across ? "across row " : "down column ") << fixed << ", a seam at pixel " << at
                                << ": (" << int(seen.r) << ", " << int(seen.g) << ", " << int(seen.b) << ")";
      previous = cell;
    }
    EXPECT_EQ(previous, 2);
  }
};

TEST_P(StretchedPanel, JoinsShowTheArtWithoutSeams) {
  const auto& [placement, rotated] = GetParam();
  makeStage(placement.framePixels, placement.designPoints);
  stage_->setContentScaleFactor(placement.contentScale);
  // Nine cells of 3 x 3 pixels, each its own colour.
  auto sheet = paint(12, 12, sheetWith(2, 1, 9, 9, rotated, [&](int u, int v) { return cellColour(u / 3, v / 3); }));
  auto panel = makeNode<NineSliceSprite>();
  panel->setSpriteFrame(frameIn(sheet, 2, 1, 9, 9, rotated));
  panel->setContentSize(placement.size);
  panel->setPosition(placement.centre);
  stage_->runningScene()->addChild(std::move(panel));
  draw();

  const float scale = placement.framePixels / placement.designPoints;
  const float left = (placement.centre.x - placement.size.width / 2) * scale;
  const float top = (placement.designPoints - placement.centre.y - placement.size.height / 2) * scale;
  const float width = placement.size.width * scale;
  const float height = placement.size.height * scale;
  const float cap = 3 / placement.contentScale * scale;
  const int firstX = static_cast<int>(std::lround(left));
  const int lastX = static_cast<int>(std::lround(left + width)) - 1;
  const int firstY = static_cast<int>(std::lround(top));
  const int lastY = static_cast<int>(std::lround(top + height)) - 1;
  // One line through the middle of each band of cells, both ways.
  const std::array<float, 3> bandX{left + cap / 2, left + width / 2, left + width - cap / 2};
  const std::array<float, 3> bandY{top + cap / 2, top + height / 2, top + height - cap / 2};
  for (int band = 0; band < 3; ++band) {
    const int y = static_cast<int>(bandY[band]);
    const int x = static_cast<int>(bandX[band]);
    expectCellsInOrder(firstX, lastX, [&](int at) { return canvas_->pixelAt(at, y); }, band, true);
    expectCellsInOrder(firstY, lastY, [&](int at) { return canvas_->pixelAt(x, at); }, band, false);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Placements, StretchedPanel,
    testing::Combine(
        testing::Values(
            // 720 x 1280 shows 480 points on 1280 pixels, with art made at that scale.
            PanelPlacement{"CornersAtTheirOwnSizeOnAPhone", 120, 45, 1280.0f / 480, {20.37f, 21.61f}, {30.3f, 17.9f}},
            PanelPlacement{"CornersAtTheirOwnSizeOnATallPhone", 190, 30, 3040.0f / 480, {14.8f, 15.3f}, {22.6f, 20.7f}},
            PanelPlacement{"CornersAtTheirOwnSizeOnePixelAPoint", 40, 40, 1, {20.6f, 19.4f}, {21.6f, 16.4f}},
            PanelPlacement{"CornersScaledUp", 60, 40, 1, {20.37f, 19.71f}, {23.3f, 17.9f}},
            PanelPlacement{"CornersScaledDown", 96, 40, 4, {20.41f, 20.13f}, {25.1f, 19.3f}}),
        testing::Bool()),
    [](const auto& test) {
      return std::string(std::get<0>(test.param).name) + (std::get<1>(test.param) ? "_Rotated" : "_Upright");
    });

class RendererDrawing : public DrawingFixture {
 protected:
  void SetUp() override { makeStage(40, 40); }
};

TEST_F(RendererDrawing, TintsAndFadesPictures) {
  auto white = paint(4, 4, [](int, int) { return Color4B{255, 255, 255, 255}; });
  SdlRenderer renderer(canvas_->renderer(), *stage_->view());
  renderer.clear(kBlack);
  renderer.drawRegion({white.get(), {{0, 0}, {4, 4}}, false}, {{0, 20}, {20, 20}}, {255, 128, 0, 255});
  renderer.drawRegion({white.get(), {{0, 0}, {4, 4}}, false}, {{20, 20}, {20, 20}}, {255, 255, 255, 128});
  EXPECT_TRUE(near(canvas_->pixelAt(10, 10), {255, 128, 0, 255}));
  EXPECT_TRUE(near(canvas_->pixelAt(30, 10), {128, 128, 128, 255}));
  EXPECT_TRUE(near(canvas_->pixelAt(10, 30), kBlack));
}

TEST_F(RendererDrawing, NestedClipsIntersect) {
  SdlRenderer renderer(canvas_->renderer(), *stage_->view());
  renderer.clear(kBlack);
  renderer.pushClip({{0, 0}, {30, 30}});
  renderer.pushClip({{10, 10}, {30, 30}});
  renderer.fillRect({{0, 0}, {40, 40}}, kRed);
  renderer.popClip();
  // Back to the outer clip only.
  renderer.fillRect({{0, 0}, {5, 5}}, kGreen);
  renderer.pushClip({{35, 35}, {5, 5}});  // outside the outer clip: nothing may show
  renderer.fillRect({{0, 0}, {40, 40}}, kBlue);
  renderer.popClip();
  renderer.popClip();
  renderer.fillRect({{36, 0}, {4, 4}}, kYellow);

  // World y runs up, pixels run down: world (15, 15) is pixel (15, 25).
  EXPECT_TRUE(near(canvas_->pixelAt(15, 25), kRed));   // inside both clips
  EXPECT_TRUE(near(canvas_->pixelAt(5, 25), kBlack));  // inside the outer clip only
  EXPECT_TRUE(near(canvas_->pixelAt(35, 5), kBlack));  // inside the inner clip only
  EXPECT_TRUE(near(canvas_->pixelAt(2, 38), kGreen));
  EXPECT_TRUE(near(canvas_->pixelAt(38, 2), kBlack));  // the empty clip drew no blue
  EXPECT_TRUE(near(canvas_->pixelAt(38, 38), kYellow));
}

TEST_F(RendererDrawing, UploadsATextureOnceAndLabelsRenderOnce) {
  struct CountingShaper : TextShaper {
    explicit CountingShaper(TextShaper& wrapped) : inner(wrapped) {}
    Size measure(const TextBlock& block) override { return inner.measure(block); }
    std::shared_ptr<Texture> render(const TextBlock& block) override {
      ++renders;
      return inner.render(block);
    }
    TextShaper& inner;
    int renders = 0;
  } counting(shaper_);
  stage_.reset();
  stage_ = std::make_unique<Stage>(loader_, counting);
  stage_->setView(std::make_unique<View>("test", Size{40, 40}));
  stage_->runWithScene(Scene::create());

  auto picture = paint(2, 2, [](int, int) { return kGreen; });
  auto sprite = Sprite::createWithTexture(picture);
  sprite->setPosition(10, 10);
  stage_->runningScene()->addChild(std::move(sprite));
  auto label = Label::createWithSystemFont("冰淇淋", 12);
  label->setPosition(20, 30);
  stage_->runningScene()->addChild(std::move(label));

  SdlRenderer renderer(canvas_->renderer(), *stage_->view());
  EXPECT_EQ(renderer.uploadOf(*picture), nullptr);
  stage_->render(renderer);
  SDL_Texture* first = renderer.uploadOf(*picture);
  ASSERT_NE(first, nullptr);
  for (int frame = 0; frame < 3; ++frame) stage_->render(renderer);
  EXPECT_EQ(renderer.uploadOf(*picture), first);
  EXPECT_LE(counting.renders, 1);

  // Another renderer makes its own upload; the first renderer's is no longer the texture's.
  SoftwareCanvas other(40, 40);
  SdlRenderer otherRenderer(other.renderer(), *stage_->view());
  stage_->render(otherRenderer);
  EXPECT_NE(otherRenderer.uploadOf(*picture), nullptr);
  EXPECT_EQ(renderer.uploadOf(*picture), nullptr);
}

TEST_F(RendererDrawing, DecodesPngBytes) {
  // A 1 x 1 PNG of opaque red.
  const unsigned char png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44,
                               0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90,
                               0x77, 0x53, 0xDE, 0x00, 0x00, 0x00, 0x0C, 0x49, 0x44, 0x41, 0x54, 0x08, 0xD7, 0x63, 0xF8,
                               0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0x18, 0xDD, 0x8D, 0xB0, 0x00, 0x00, 0x00,
                               0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  const auto texture = loader_.loadBytes("red.png", std::vector<char>(png, png + sizeof png));
  ASSERT_NE(texture, nullptr);
  ASSERT_NE(texture->pixels(), nullptr);
  EXPECT_EQ(texture->pixelWidth(), 1);
  EXPECT_EQ(texture->pixels()->rgba, (std::vector<std::uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(loader_.loadBytes("junk.png", {'n', 'o', 'p', 'e'}), nullptr);
  EXPECT_EQ(loader_.loadFile("/nonexistent/picture.png"), nullptr);
}

}  // namespace
}  // namespace platform
