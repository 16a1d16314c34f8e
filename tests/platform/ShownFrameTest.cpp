/*
 * Runs a stage and a ShownFrame side by side: the stage steps its scene, update() tells whether
 * the result differs from the frame last shown, and replay() draws that shown frame into a
 * recording renderer. The recording can then be compared with a direct app.render() of the scene.
 * Each test presents one frame first, because until then there is nothing on screen to compare
 * with, and then changes something or leaves the scene alone and looks at the answers that follow.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Actions.h"
#include "platform/core/Label.h"
#include "platform/core/ShownFrame.h"
#include "platform/core/SpriteFrame.h"
#include "platform/testing/RecordingRenderer.h"
#include "tests/platform/SceneFixture.h"

// A frame is presented only when it shows something new: every change that
// is drawn is presented in the next frame, and a scene that shows the same as
// the frame on screen is not presented at all.

namespace {

using platform::Vec2;

// The rows of DrawnChanges are lambdas outside the class that reach into the fixture, so the
// members SceneFixture protects are made public here.
class ShownFrameTest : public SceneFixture {
 public:
  using SceneFixture::app;
  using SceneFixture::makeSprite;
  using SceneFixture::scene;

  // Four nodes but three draws: group is a plain node and shows a change only through the ball
  // inside it, which stands at (20 + 30, 20 + 40) = (50, 60) on the stage.
  ShownFrameTest() {
    group = addBox({20, 20}, {100, 100});
    sprite = group->addChild(makeSprite("ball"), 0);
    sprite->setPosition({30, 40});
    other = scene->addChild(makeSprite("cone"), 1);
    other->setPosition({200, 300});
    label = scene->addChild(platform::Label::createWithSystemFont("12", 20), 2);
    label->setPosition({160, 400});
  }

  // Steps a frame, as the frame loop does, and tells whether it would be presented.
  bool nextFramePresented() {
    app.stage().stepFrame(1.0f / 60);
    // The answer also uses up the change: asked again with nothing altered, it is false. Call this
    // once per frame and keep the result.
    return shown.update(app.stage());
  }

  // What the frame on screen draws, replayed through a test renderer.
  platform::RecordingRenderer presented() {
    platform::RecordingRenderer renderer;
    shown.replay(renderer);
    return renderer;
  }

  platform::ShownFrame shown;
  platform::Node* group = nullptr;
  platform::Sprite* sprite = nullptr;
  platform::Sprite* other = nullptr;
  platform::Label* label = nullptr;
};

// Compares draw by draw in order, so the same pictures drawn in another order count as different.
// The "Order" row relies on that, as its sprites do not overlap. Textures are compared by name.
bool sameDraws(const platform::RecordingRenderer& a, const platform::RecordingRenderer& b) {
  if (a.draws.size() != b.draws.size()) return false;
  for (std::size_t i = 0; i < a.draws.size(); ++i) {
    const auto& x = a.draws[i];
    const auto& y = b.draws[i];
    if (x.textureName != y.textureName || x.region != y.region || x.rotated != y.rotated ||
        x.worldRect != y.worldRect || x.tint != y.tint || x.clip != y.clip) {
      return false;
    }
  }
  return true;
}

TEST_F(ShownFrameTest, TheFirstFrameIsPresentedAndAnUnchangedSceneNeverAgain) {
  EXPECT_TRUE(nextFramePresented());
  EXPECT_EQ(presented().draws.size(), 3u);
  // 120 frames are 2 s of scene time. ASSERT stops at the first needless frame instead of
  // reporting each one.
  for (int frame = 0; frame < 120; ++frame) ASSERT_FALSE(nextFramePresented()) << "frame " << frame;
}

TEST_F(ShownFrameTest, TheFrameOnScreenDrawsWhatTheSceneDraws) {
  ASSERT_TRUE(nextFramePresented());
  EXPECT_TRUE(sameDraws(presented(), app.render()));
}

struct DrawnChange {
  const char* name;
  std::function<void(ShownFrameTest&)> make;
};
void PrintTo(const DrawnChange& each, std::ostream* out) { *out << each.name; }

class DrawnChanges : public ShownFrameTest, public testing::WithParamInterface<DrawnChange> {};

TEST_P(DrawnChanges, IsPresentedInTheNextFrameAndOnlyThen) {
  ASSERT_TRUE(nextFramePresented());
  // A quiet frame before the change shows that the scene has settled, so the true that follows is
  // owed to the change alone.
  ASSERT_FALSE(nextFramePresented());
  const platform::RecordingRenderer before = presented();
  GetParam().make(*this);
  EXPECT_TRUE(nextFramePresented());
  // A frame could be reported as new and still draw the old picture; comparing with the recording
  // taken before the change rules that out.
  EXPECT_FALSE(sameDraws(presented(), before)) << "the presented frame shows the change";
  EXPECT_TRUE(sameDraws(presented(), app.render()));
  EXPECT_FALSE(nextFramePresented());
}

INSTANTIATE_TEST_SUITE_P(
    Scene, DrawnChanges,
    testing::Values(
        DrawnChange{"Position", [](ShownFrameTest& f) { f.sprite->setPosition({31, 40}); }},
        DrawnChange{"ParentPosition", [](ShownFrameTest& f) { f.group->setPosition({20, 21}); }},
        DrawnChange{"Scale", [](ShownFrameTest& f) { f.sprite->setScale(1.5f); }},
        DrawnChange{"Opacity", [](ShownFrameTest& f) { f.other->setOpacity(128); }},
        DrawnChange{"Hidden", [](ShownFrameTest& f) { f.group->setVisible(false); }},
        DrawnChange{"Order", [](ShownFrameTest& f) { f.other->setLocalZOrder(-1); }},
        DrawnChange{"Colour", [](ShownFrameTest& f) { f.other->setColor({255, 0, 0}); }},
        DrawnChange{"Added", [](ShownFrameTest& f) { f.scene->addChild(f.makeSprite("flake")); }},
        DrawnChange{"Removed", [](ShownFrameTest& f) { f.other->removeFromParent(); }},
        DrawnChange{"Picture",
                    [](ShownFrameTest& f) {
                      // The new texture has the same 10 x 10 pixels as the ball's, so place and
                      // region stay equal and only the texture itself tells the two frames apart.
                      f.sprite->setSpriteFrame(platform::SpriteFrame::wholeTexture(
                          std::make_shared<platform::Texture>("melted ball", 10, 10)));
                    }},
        DrawnChange{"LabelText", [](ShownFrameTest& f) { f.label->setString("13"); }},
        DrawnChange{"LabelColour", [](ShownFrameTest& f) { f.label->setTextColor({0, 0, 255, 255}); }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ShownFrameTest, ANewTextOfTheSameSizeIsPresentedEveryTime) {
  // The balance counting up: each text is a new picture of the same size, perhaps where the last one was.
  ASSERT_TRUE(nextFramePresented());
  // Starts at 13 because the label already shows "12", and stops at 39 so that every text has two
  // digits.
  for (int count = 13; count < 40; ++count) {
    label->setString(std::to_string(count));
    ASSERT_TRUE(nextFramePresented()) << count;
    ASSERT_FALSE(nextFramePresented()) << count;
  }
}

TEST_F(ShownFrameTest, AnActionIsPresentedWhileItMovesTheNodeAndNotAfter) {
  ASSERT_TRUE(nextFramePresented());
  sprite->runAction(std::make_unique<platform::MoveBy>(0.5f, Vec2{60, 0}));
  int presentedFrames = 0;
  for (int frame = 0; frame < 60; ++frame) presentedFrames += nextFramePresented() ? 1 : 0;
  // 0.5 s at 1/60 s is 30 frames. One frame either way is allowed, since float steps may reach the
  // end of the move a frame early or late. The loop runs for a full second, so presenting on after
  // the move would exceed the upper limit.
  EXPECT_GE(presentedFrames, 29) << "each frame of the half-second move shows the sprite further on";
  EXPECT_LE(presentedFrames, 31);
  EXPECT_FLOAT_EQ(sprite->position().x, 90);
}

TEST_F(ShownFrameTest, AWaitThatMovesNothingPresentsNothing) {
  ASSERT_TRUE(nextFramePresented());
  sprite->runAction(std::make_unique<platform::DelayTime>(0.5f));
  // 60 frames cover the 0.5 s wait and as long again after it, so the end of the action must not
  // cause a frame either.
  for (int frame = 0; frame < 60; ++frame) ASSERT_FALSE(nextFramePresented()) << frame;
}

TEST_F(ShownFrameTest, AnInvalidatedScreenIsPresentedOnceWhateverItShows) {
  ASSERT_TRUE(nextFramePresented());
  shown.invalidate();
  EXPECT_TRUE(nextFramePresented());
  EXPECT_FALSE(nextFramePresented());
}

// drawnWhole() speaks of the frame presented last, so each step first makes a change that gets a
// frame presented and then asks.
TEST_F(ShownFrameTest, OnlyTheFirstFrameAndOnesAfterALossOrANewFrameSizeAreDrawnWhole) {
  ASSERT_TRUE(nextFramePresented());
  EXPECT_TRUE(shown.drawnWhole()) << "nothing is on screen yet";
  sprite->setPosition({31, 40});
  ASSERT_TRUE(nextFramePresented());
  EXPECT_FALSE(shown.drawnWhole()) << "a move changes only where the sprite was and is";
  shown.invalidate();
  ASSERT_TRUE(nextFramePresented());
  EXPECT_TRUE(shown.drawnWhole()) << "the screen lost its pixels";
  // No node changes here; going from 320 x 480 to 360 x 640 is by itself enough for a new frame.
  app.stage().view()->setFrameSize({360, 640});
  ASSERT_TRUE(nextFramePresented());
  EXPECT_TRUE(shown.drawnWhole()) << "the frame has another size";
  // Must differ from the 31 set earlier, or there would be no new frame to ask about.
  sprite->setPosition({32, 40});
  ASSERT_TRUE(nextFramePresented());
  EXPECT_FALSE(shown.drawnWhole());
}

}  // namespace
