/*
 * Checks how a view fits a design area of 320 x 480 points into frames of other shapes, and how
 * points map between frame pixels and the world. The parameterised cases give a frame with the
 * scale, visible size and origin expected for it, first for the plain no-border policy, then with
 * a minimum visible size. The last tests cover the mapping in both directions and the flipped y
 * axis of touches.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Scene.h"
#include "platform/core/Stage.h"
#include "platform/core/Touch.h"
#include "platform/core/View.h"
#include "platform/testing/TestApp.h"

namespace {

using platform::ResolutionPolicy;
using platform::Size;
using platform::Vec2;
using platform::View;

// Allows for rounding, as scales such as 8/3 have no exact float.
void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// The design area of 320 x 480 points fills the frame; what overflows is cropped evenly.
struct NoBorderCase {
  const char* name;
  Size frame;
  // Frame pixels per design point.
  float scale;
  Size visible;
  // The visible area's lower left corner in design points; it is negative where the frame shows
  // more than the design.
  Vec2 origin;
};
void PrintTo(const NoBorderCase& each, std::ostream* out) { *out << each.name; }

class NoBorder : public testing::TestWithParam<NoBorderCase> {};

TEST_P(NoBorder, CoversTheFrameAndCentresTheVisibleArea) {
  const NoBorderCase& c = GetParam();
  platform::TestApp app(c.frame);
  app.stage().view()->setDesignResolutionSize(320, 480, ResolutionPolicy::NoBorder);

  EXPECT_NEAR(app.stage().view()->scale(), c.scale, 1e-4f);
  EXPECT_NEAR(app.stage().visibleSize().width, c.visible.width, 1e-3f);
  EXPECT_NEAR(app.stage().visibleSize().height, c.visible.height, 1e-3f);
  expectNear(app.stage().visibleOrigin(), c.origin);
  EXPECT_EQ(app.stage().visibleRect(), (platform::Rect{app.stage().visibleOrigin(), app.stage().visibleSize()}));
  expectNear(app.stage().visibleCentre(), c.origin + Vec2{c.visible.width / 2, c.visible.height / 2});
  // The design size stays as it was set, however much of it is cropped.
  EXPECT_EQ(app.stage().designSize(), (Size{320, 480}));
}

// The scale is the larger of width / 320 and height / 480. For 720 x 1280 these are 2.25 and
// 2.667, so the height decides: 720 / 2.667 leaves 270 points visible, and half of the missing 50
// gives the origin's 25.
INSTANTIATE_TEST_SUITE_P(Frames, NoBorder,
                         testing::Values(NoBorderCase{"Hd720", {720, 1280}, 8.0f / 3, {270, 480}, {25, 0}},
                                         NoBorderCase{"FullHd", {1080, 1920}, 4, {270, 480}, {25, 0}},
                                         NoBorderCase{"Landscape", {1280, 720}, 4, {320, 180}, {0, 150}},
                                         NoBorderCase{"SameShape", {640, 960}, 2, {320, 480}, {0, 0}},
                                         NoBorderCase{"Wide", {768, 1024}, 2.4f, {320, 426.6667f}, {0, 26.6667f}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// With 270 x 480 points kept visible, the crop stops where it would cut into them
// and the frame shows past the design area instead; 9:16 frames stay pure no-border.
class KeptVisible : public testing::TestWithParam<NoBorderCase> {};

TEST_P(KeptVisible, ShowsAtLeastTheKeptAreaCentredInTheDesign) {
  const NoBorderCase& c = GetParam();
  platform::TestApp app(c.frame);
  View& view = *app.stage().view();
  view.setDesignResolutionSize(320, 480, ResolutionPolicy::NoBorder);
  view.setMinimumVisibleSize({270, 480});

  EXPECT_NEAR(view.scale(), c.scale, 1e-4f);
  EXPECT_NEAR(app.stage().visibleSize().width, c.visible.width, 1e-3f);
  EXPECT_NEAR(app.stage().visibleSize().height, c.visible.height, 1e-3f);
  expectNear(app.stage().visibleOrigin(), c.origin);
  // The whole frame is the visible area.
  expectNear(view.framePixelToWorld({0, c.frame.height}), c.origin);
  // Pixels count y downwards and the world upwards, so the pixel corner with full width and zero
  // height is the world's upper right.
  expectNear(view.framePixelToWorld({c.frame.width, 0}), c.origin + Vec2{c.visible.width, c.visible.height});
}

// For 1440 x 3040 pure no-border would scale by 6.33 and show only 227 points of width. The scale
// therefore stops at 1440 / 270, or 5.33, which shows 3040 / 5.33 = 570 points of height. That is
// 90 more than the design, so the origin lies 45 below it.
INSTANTIATE_TEST_SUITE_P(
    Frames, KeptVisible,
    testing::Values(NoBorderCase{"NineBySixteen", {720, 1280}, 8.0f / 3, {270, 480}, {25, 0}},
                    NoBorderCase{"TallPhone", {1440, 3040}, 1440.0f / 270, {270, 570}, {25, -45}},
                    NoBorderCase{"TwentyByNine", {1080, 2400}, 4, {270, 600}, {25, -60}},
                    NoBorderCase{"ThreeByFive", {480, 800}, 800.0f / 480, {288, 480}, {16, 0}},
                    NoBorderCase{"TabletPortrait", {1536, 2048}, 2048.0f / 480, {360, 480}, {-20, 0}},
                    NoBorderCase{"TabletLandscape", {2048, 1536}, 3.2f, {640, 480}, {-160, 0}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ViewPixels, FrameCornersMapToTheVisibleAreaAndBack) {
  View view("test", {720, 1280});
  view.setDesignResolutionSize(320, 480, ResolutionPolicy::NoBorder);

  expectNear(view.framePixelToWorld({0, 0}), {25, 480});  // top-left pixel, y up in the world
  expectNear(view.framePixelToWorld({720, 1280}), {295, 0});
  expectNear(view.framePixelToWorld({360, 640}), {160, 240});
  for (Vec2 pixel : {Vec2{0, 0}, Vec2{13, 1000}, Vec2{719, 1}}) {
    // Going to the world and back must give the same pixel, including pixels off the corners and
    // centre.
    expectNear(view.worldToFramePixel(view.framePixelToWorld(pixel)), pixel);
  }
}

TEST(ViewTouch, LocationInViewFlipsYWithTheDesignHeight) {
  platform::TestApp app({720, 1280});
  app.stage().view()->setDesignResolutionSize(320, 480, ResolutionPolicy::NoBorder);

  Vec2 inView;
  Vec2 previousInView;
  auto listener = std::make_unique<platform::TouchListener>();
  listener->onTouchBegan = [&](platform::Touch& touch, platform::TouchEvent&) {
    inView = touch.locationInView();
    return true;
  };
  listener->onTouchMoved = [&](platform::Touch& touch, platform::TouchEvent&) {
    previousInView = touch.previousLocationInView();
  };
  auto scene = platform::Scene::create();
  scene->addTouchListener(std::move(listener));
  app.stage().runWithScene(std::move(scene));

  // Before any frame has run after the design size was chosen.
  app.touchBegin({30, 100});
  // A single move, so its previous location is where the touch began.
  app.touchMove({40, 90});
  // The world's y of 100 becomes 480 - 100 = 380; x stays the same. The design height is used
  // here, not the frame's 1280 pixels.
  EXPECT_EQ(inView, (Vec2{30, 380}));
  EXPECT_EQ(previousInView, (Vec2{30, 380}));
}

}  // namespace
