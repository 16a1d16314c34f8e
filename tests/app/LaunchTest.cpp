/*
 * Launches the whole game on a test platform and checks what start-up leaves behind: scale and art
 * folders for each frame size, the view, the change from splash to main scene, the hidden
 * statistics screen, and the stop in the background. The display tests run once per DisplayCase;
 * the others build their own 720 x 1280 app. Time moves only when a test calls run or step, so the
 * lengths passed to them decide which scene is up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/GameApp.h"
#include "platform/core/Scene.h"
#include "platform/core/View.h"
#include "platform/testing/TestApp.h"
#include "platform/core/Label.h"
#include "production/GameLayer.h"
#include "social/InfoLayer.h"
#include "state/GameData.h"
#include "tests/support/TestSupport.h"

namespace {

// The frame is the input and the other fields are what launch must make of it. The cases 540 x 960
// and 540 x 959 pin the switch between densities: one pixel less of height drops the scale from
// 8/3 with "hd" art to 1 with "sd" alone.
struct DisplayCase {
  platform::Size frame;
  float contentScale;
  platform::Size design;
  std::vector<std::string> folders;
  const char* logLine;
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// DisplayCase; a failing case is then named by its frame size instead of a dump of bytes.
void PrintTo(const DisplayCase& each, std::ostream* out) {
  *out << each.frame.width << " x " << each.frame.height << " pixels";
}

class DisplaySetUp : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplaySetUp, PicksScaleDesignAndFoldersFromTheFrame) {
  const DisplayCase& expected = GetParam();
  platform::TestApp app(expected.frame);
  ASSERT_TRUE(app.launch(std::make_unique<GameApp>()));
  platform::Stage& stage = app.stage();
  // A scale such as 1280 / 480 = 2.666... has no exact float, hence the tolerance.
  EXPECT_NEAR(stage.contentScaleFactor(), expected.contentScale, 1e-4);
  EXPECT_EQ(stage.designSize(), expected.design);
  EXPECT_EQ(stage.resources().searchPaths(), expected.folders);
  EXPECT_TRUE(app.logged(expected.logLine));
  EXPECT_DOUBLE_EQ(stage.animationInterval(), 1.0 / 60);
  // At least the 270 x 480 points of a 9:16 phone stay visible.
  EXPECT_GE(stage.visibleSize().width, 270 - 1e-3f);
  // A 1080 x 1920 frame that fits 480 points in its height has 4 pixels to a point and shows 1080
  // / 4 = 270 across, right on both limits, so the small allowance absorbs rounding.
  EXPECT_GE(stage.visibleSize().height, 480 - 1e-3f);
}

// The art check at start must find every picture the game ships, from whichever folders the frame draws.
TEST_P(DisplaySetUp, FindsEveryPictureOfTheShippedArt) {
  platform::TestApp app(GetParam().frame);
  ASSERT_TRUE(app.launch(std::make_unique<GameApp>()));
  EXPECT_FALSE(app.logged("art:"));
  EXPECT_FALSE(app.logged("not found"));
}

// Every screen lays out the 320 x 480 design; the art's density in the first folder
// is the content scale, so pictures keep their size in points on every screen.
INSTANTIATE_TEST_SUITE_P(
    Screens, DisplaySetUp,
    ::testing::Values(
        DisplayCase{{1080, 1920}, 4.0f, {320, 480}, {"xhd", "hd", "sd"}, "screen width 1080.000000 height 1920.000000"},
        DisplayCase{{720, 1280}, 1280.0f / 480, {320, 480}, {"hd", "sd"}, "screen width 720.000000 height 1280.000000"},
        DisplayCase{{480, 800}, 1.0f, {320, 480}, {"sd"}, "screen width 480.000000 height 800.000000"},
        DisplayCase{{960, 1440}, 4.0f, {320, 480}, {"xhd", "hd", "sd"}, "screen width 960.000000"},
        DisplayCase{{1440, 3040}, 4.0f, {320, 480}, {"xhd", "hd", "sd"}, "screen width 1440.000000"},
        DisplayCase{{720, 960}, 8.0f / 3, {320, 480}, {"hd", "sd"}, "screen width 720.000000"},
        DisplayCase{{540, 960}, 8.0f / 3, {320, 480}, {"hd", "sd"}, "screen width 540.000000"},
        DisplayCase{{540, 959}, 1.0f, {320, 480}, {"sd"}, "screen width 540.000000"}),
    [](const ::testing::TestParamInfo<DisplayCase>& testCase) {
      // GoogleTest allows only letters, digits and underscores in these names, and they must be
      // unique within the suite. The casts to int keep the decimal point out, giving for example
      // "Frame540x959".
      const platform::Size frame = testCase.param.frame;
      return "Frame" + std::to_string(static_cast<int>(frame.width)) + "x" + std::to_string(static_cast<int>(frame.height));
    });

TEST(Launch, MakesAViewTitledWithTheGamesNameWhenThePlatformHasNone) {
  platform::TestApp app({720, 1280});
  // The view is taken away before launch, so the one found afterwards must have been made by the
  // launch itself.
  app.stage().setView(nullptr);
  ASSERT_TRUE(app.launch(std::make_unique<GameApp>()));
  ASSERT_NE(app.stage().view(), nullptr);
  EXPECT_EQ(app.stage().view()->title(), "Glacimo Factory");
  EXPECT_EQ(app.stage().view()->frameSize(), (platform::Size{720, 1280}));
}

TEST(Launch, ShowsTheSplashThenTheMainSceneWithTheProductionScreen) {
  platform::TestApp app({720, 1280});
  ASSERT_TRUE(app.launch(std::make_unique<GameApp>()));
  ASSERT_NE(app.find("splash"), nullptr);
  EXPECT_EQ(app.find("gameLayer"), nullptr);
  // The sprite frames have to be loaded while the splash is still up, before the main scene asks
  // for them.
  EXPECT_TRUE(app.stage().spriteFrames().spriteFrameByName("img_ball_0.png"));

  // The two runs stop at 0.45 s and 0.65 s, on either side of the half second and clear of the
  // exact frame in which the scenes change.
  app.run(0.45f);
  EXPECT_NE(app.find("splash"), nullptr) << "the splash stays for half a second";
  app.run(0.2f);
  EXPECT_EQ(app.find("splash"), nullptr);
  auto* game = app.find<GameLayer>("gameLayer");
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->isVisibleOnScreen());
  EXPECT_EQ(app.audio.music, "Audio/background.wav");
  EXPECT_TRUE(app.audio.musicLoops);
  EXPECT_EQ(app.audio.preloaded.size(), 9u);
  EXPECT_NE(app.find("main_background"), nullptr);
}

TEST(Launch, TheStatisticsScreenIsBuiltHiddenAndKeepsCountingWhileHidden) {
  platform::TestApp app({720, 1280});
  ASSERT_TRUE(app.launch(std::make_unique<GameApp>()));
  // Running past the half second of the splash is needed first, because the statistics screen
  // comes with the main scene.
  app.run(0.6f);
  auto* info = app.find<InfoLayer>("infoLayer");
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(info->isVisible());
  // The count is written straight to the store, so the label can only show 4 if the hidden screen
  // reads the store again within one step.
  app.store.setInteger(GameData::KEY_ERROR_COUNT, 4);
  app.step();
  EXPECT_EQ(info->valueLabel(5)->string(), "4");
}

TEST(Launch, BackgroundStopsFramesAndSoundAndForegroundResumesThem) {
  platform::TestApp app({720, 1280});
  ASSERT_TRUE(app.launch(std::make_unique<GameApp>()));
  app.run(1.0f);
  const double before = app.stage().gameTime();
  app.enterBackground();
  EXPECT_TRUE(app.audio.musicPaused);
  EXPECT_TRUE(app.audio.effectsPaused);
  // Asking for a further second must leave the game clock exactly where it was; after the return
  // to the foreground it only has to move on.
  app.run(1.0f);
  EXPECT_DOUBLE_EQ(app.stage().gameTime(), before) << "no frame runs in the background";
  app.enterForeground();
  EXPECT_FALSE(app.audio.musicPaused);
  EXPECT_FALSE(app.audio.effectsPaused);
  app.run(0.5f);
  EXPECT_GT(app.stage().gameTime(), before);
}

}  // namespace
