// A window drawn again only where its frame changed shows, pixel for pixel,
// what drawing every frame whole shows, through moves, sub-pixel moves, a
// change of order, fades, tints, pictures that come and go, clips and a
// window larger than the frame; and it draws little or nothing when little
// or nothing changed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DrawingFixture.h"
#include "platform/core/ShownFrame.h"
#include "platform/core/Sprite.h"
#include "platform/sdl/MergedAreas.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/WindowCanvas.h"
#include "platform/widgets/Layout.h"

namespace platform {
namespace {

constexpr float kFrame = 120;

// Pictures whose every pixel differs, some of them partly see-through.
Color4B ball(int x, int y) {
  // A disc of radius 10 around the middle of a 21 x 21 picture, hence the 100 for the squared
  // radius.
  const int dx = x - 10;
  const int dy = y - 10;
  const bool inside = dx * dx + dy * dy <= 100;
  // Alpha falls from 255 in the middle to 255 - 150 = 105 at the rim and is 0 outside, so
  // overlapping balls blend and a wrong drawing order shows in the pixels.
  return {static_cast<std::uint8_t>(40 + 9 * x), static_cast<std::uint8_t>(200 - 7 * y), 90,
          static_cast<std::uint8_t>(inside ? 255 - 3 * (dx * dx + dy * dy) / 2 : 0)};
}

// Opaque and as large as the frame. No channel overflows a byte: at x = 119 the red is 238, and
// the blue stays below 251.
Color4B backdrop(int x, int y) {
  return {static_cast<std::uint8_t>(2 * x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>((x * y) % 251), 255};
}

class WindowCanvasTest : public DrawingFixture {
 protected:
  void SetUp() override {
    makeStage(kFrame, kFrame);
    Node& scene = *stage_->runningScene();
    Sprite* back = scene.addChild(Sprite::createWithTexture(paint(120, 120, backdrop)), 0);
    back->setPosition({60, 60});
    // Neighbours stand 17 and 9 points apart and are 21 wide, so they overlap, and redrawing one
    // has to bring back parts of the next. Each has its own order, 1 to 5, above the backdrop at
    // 0.
    for (int index = 0; index < 5; ++index) {
      balls_.push_back(scene.addChild(Sprite::createWithTexture(paint(21, 21, ball)), 1 + index));
      balls_.back()->setPosition({20.0f + 17 * index, 30.0f + 9 * index});
    }
    auto window = Layout::create();
    window->setContentSize({50, 40});
    window->setPosition({60, 70});
    window->setClippingEnabled(true);
    clip_ = scene.addChild(std::move(window), 10);
    clipped_ = clip_->addChild(Sprite::createWithTexture(paint(21, 21, ball)), 0);
    // Placed near the corner of the clip, the 21-point picture reaches past its edges from the
    // first frame on.
    clipped_->setPosition({5, 5});
  }

  // Updates the frame as the window's loop does and draws it both ways: the
  // areas the canvas drew again, after checking that it shows the whole drawing's pixels.
  std::vector<SDL_Rect> drawBothWays(float scale, const std::string& step) {
    // Both canvases draw from the same updated ShownFrame; the last argument alone tells them
    // apart, true asking for the whole frame. changed_ keeps its pixels from step to step, so
    // whatever an earlier step left behind shows up here as a difference.
    shown_.update(*stage_);
    const std::vector<SDL_Rect> areas = changed_.draw(*stage_->view(), shown_, scale, false);
    whole_.draw(*stage_->view(), shown_, scale, true);
    SoftwareCanvas& got = *changed_.canvas();
    SoftwareCanvas& want = *whole_.canvas();
    const SDL_Surface& pixels = want.surface();
    for (int y = 0; y < pixels.h; ++y) {
      for (int x = 0; x < pixels.w; ++x) {
        const Color4B a = got.pixelAt(x, y);
        const Color4B b = want.pixelAt(x, y);
        if (a != b) {
          // ADD_FAILURE and a return stand in for ASSERT, which GoogleTest allows only in
          // functions returning void. Stopping at the first pixel keeps a failure to one message a
          // step.
          ADD_FAILURE() << step << ": pixel " << x << ", " << y << " differs";
          return areas;
        }
      }
    }
    return areas;
  }

  // The steps build on each other, each starting from the scene the last one left, so their order
  // matters. After balls_[2] is removed no later step may touch it, as the list holds plain
  // pointers to sprites the scene was given.
  void playEveryChange(float scale) {
    struct Step {
      const char* name;
      std::function<void()> change;
    };
    const std::vector<Step> steps{
        {"first frame", [] {}},
        {"a ball moves two points", [this] { balls_[1]->setPosition({39, 41}); }},
        {"a ball moves a fraction of a point", [this] { balls_[2]->setPosition({54.3f, 48.2f}); }},
        {"two overlapping balls swap places in the order", [this] {
           // Ball 3 drops from order 4 to 1, below ball 2 at 3, while ball 0 rises from 1 to 4,
           // above ball 1 at 2. No ball moves, so the order alone changes the pixels.
           balls_[3]->setLocalZOrder(1);
           balls_[0]->setLocalZOrder(4);
         }},
        {"a ball fades", [this] { balls_[4]->setOpacity(120); }},
        {"a ball is tinted", [this] { balls_[3]->setColor({255, 120, 40}); }},
        {"a ball is hidden", [this] { balls_[1]->setVisible(false); }},
        {"a ball is added", [this] {
           Sprite* added = stage_->runningScene()->addChild(Sprite::createWithTexture(paint(21, 21, ball)), 3);
           added->setPosition({90, 20});
         }},
        {"a ball is removed", [this] { balls_[2]->removeFromParent(); }},
        {"a ball grows", [this] { balls_[0]->setScale(1.7f); }},
        {"a picture moves under the clip's edge", [this] { clipped_->setPosition({45, 30}); }},
        {"the clip moves", [this] { clip_->setPosition({20, 10}); }},
        {"the clip shrinks to nothing", [this] { clip_->setContentSize({0, 40}); }},
        {"a ball moves off the frame", [this] { balls_[4]->setPosition({130, 50}); }},
    };
    for (const Step& step : steps) {
      step.change();
      drawBothWays(scale, step.name);
    }
  }

  ShownFrame shown_;
  WindowCanvas changed_;
  WindowCanvas whole_;
  // Plain pointers into the running scene, valid while their nodes stay in it.
  std::vector<Sprite*> balls_;
  Layout* clip_ = nullptr;
  Sprite* clipped_ = nullptr;
};

TEST_F(WindowCanvasTest, ShowsWhatAWholeFrameShowsAfterEveryChange) { playEveryChange(1); }

// At 1.5 pixels a point, the edges of a changed area can fall between pixels, and an area rounded
// too small would leave a stale rim.
TEST_F(WindowCanvasTest, ShowsWhatAWholeFrameShowsInAWindowLargerThanTheFrame) { playEveryChange(1.5f); }

TEST_F(WindowCanvasTest, ShowsWhatTheScreenshotShows) {
  balls_[1]->setPosition({47.6f, 52.2f});
  // The whole first frame comes before the move, so that the pixels compared below come partly
  // from redrawing areas. Both positions are fractions of a point, where rounding in the two ways
  // of drawing could part.
  drawBothWays(1, "first frame");
  balls_[1]->setPosition({50.1f, 55.7f});
  drawBothWays(1, "a move");
  draw();
  SoftwareCanvas& got = *changed_.canvas();
  for (int y = 0; y < static_cast<int>(kFrame); ++y) {
    for (int x = 0; x < static_cast<int>(kFrame); ++x) ASSERT_EQ(got.pixelAt(x, y), canvas_->pixelAt(x, y)) << x << ", " << y;
  }
}

TEST_F(WindowCanvasTest, DrawsOnlyAroundWhatChangedAndNothingForAMoveWithinAPixel) {
  const std::vector<SDL_Rect> first = drawBothWays(1, "first frame");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(pixelsOf(first), 120 * 120) << "the first frame is drawn whole";

  balls_[0]->setPosition({20.2f, 29.9f});
  EXPECT_TRUE(drawBothWays(1, "within a pixel").empty()) << "the ball lands on the same whole pixels";

  balls_[0]->setPosition({26, 30});
  const std::vector<SDL_Rect> moved = drawBothWays(1, "a move of six points");
  // Where the 21-pixel ball was and is: 27 x 21 pixels, at most twice that merged.
  EXPECT_GE(pixelsOf(moved), 27 * 21);
  EXPECT_LE(pixelsOf(moved), 2 * 27 * 21);

  EXPECT_TRUE(drawBothWays(1, "nothing changed").empty());
}

TEST_F(WindowCanvasTest, ScalesAPreparedScenesPicturesAheadSoItsFirstFrameOnlyDraws) {
  // Drawn first because the test goes on to use changed_.canvas() before the new scene is shown.
  drawBothWays(1, "the scene before");
  stage_->resources().setRoot(GLACIMO_ASSETS_DIR);
  stage_->resources().setSearchPaths({"sd"});
  auto scene = Scene::create();
  Sprite* pool = scene->addChild(Sprite::create("bg_game_ball_pool.png"));
  pool->setScale(0.37f);
  pool->setPosition({60, 60});
  // Taken before the move below: the stage then holds the scene, but the node itself stays where
  // it is, so the reference remains good.
  Scene& prepared = *scene;
  stage_->prepareScene(std::move(scene));
  const Texture& picture = **pool->texture();
  ASSERT_TRUE(picture.pixels()) << "decoded, as the preparation's thread does";
  // A second renderer over the canvas's own SDL renderer, used just to count copies. It sees the
  // copy that changed_ makes, so the copies are not kept in one SdlRenderer object.
  const SdlRenderer canvasRenderer(changed_.canvas()->renderer(), *stage_->view());
  EXPECT_EQ(canvasRenderer.scaledCopiesOf(picture), 0u);

  changed_.prepare(*stage_->view(), prepared, picture);
  EXPECT_EQ(canvasRenderer.scaledCopiesOf(picture), 1u);
  EXPECT_TRUE(picture.needsDecoding()) << "drawn only from its copy, the picture's decode is let go";

  stage_->runPreparedScene();
  stage_->stepFrame(1.0f / 60);
  shown_.update(*stage_);
  EXPECT_FALSE(changed_.draw(*stage_->view(), shown_, 1, false).empty());
  // Still one copy: the size scaled ahead, at 0.37, is the size the frame draws, or a second copy
  // would appear here.
  EXPECT_EQ(canvasRenderer.scaledCopiesOf(picture), 1u);
  EXPECT_TRUE(picture.needsDecoding()) << "the first frame drew from the copy made ahead, decoding nothing";
  EXPECT_NE(changed_.canvas()->pixelAt(60, 60), (Color4B{0, 0, 0, 255})) << "the pool is drawn";
}

}  // namespace
}  // namespace platform
