/*
 * Takes a headless DesktopRunner to the background and back and checks which calls the game
 * receives and whether its time stands still meanwhile. RecordingGame writes each call into the
 * fixture's list and stops or starts the stage's animation itself. Launching comes first, since
 * that is when the game gives the stage a scene; then runUntil moves time on in fixed steps. One
 * test switches by calling the runner, the other by scripted events.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/Stage.h"
#include "platform/sdl/DesktopRunner.h"

namespace {

// A game that records the lifecycle calls its host makes and stops and
// restarts its frames as the real game does.
class RecordingGame : public platform::Application {
 public:
  // Keeps a reference, so the list must outlive the game. The fixture owns the list, and the
  // runner given the game is local to the test body.
  explicit RecordingGame(std::vector<std::string>& calls) : calls_(calls) {}
  platform::LaunchResult applicationDidFinishLaunching() override {
    calls_.push_back("launch");
    platform::Stage::current().runWithScene(platform::Scene::create());
    return platform::LaunchResult::Running;
  }
  void applicationDidEnterBackground() override {
    calls_.push_back("background");
    // The game, not the runner, stops the stage here; the test of frozen game time depends on this
    // call.
    platform::Stage::current().stopAnimation();
  }
  void applicationWillEnterForeground() override {
    calls_.push_back("foreground");
    platform::Stage::current().startAnimation();
  }

 private:
  std::vector<std::string>& calls_;
};

// A headless runner on a save folder of its own.
class RunnerLifecycle : public ::testing::Test {
 protected:
  RunnerLifecycle() {
    // Clears what an interrupted run with the same process number may have left, so each test
    // starts without saved data.
    std::filesystem::remove_all(folder_);
    options_.headless = true;
    options_.dataDir = folder_;
    options_.assets = std::filesystem::path(GLACIMO_SOURCE_DIR) / "assets";
  }
  ~RunnerLifecycle() override { std::filesystem::remove_all(folder_); }

  // Runs frames of 1/60 s until the run time reaches seconds.
  void runUntil(platform::DesktopRunner& runner, double seconds) {
    while (runner.runTime() < seconds) runner.advance(1.0 / 60);
  }

  const std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("glacimo-lifecycle-" + std::to_string(::getpid()));
  platform::DesktopOptions options_;
  std::vector<std::string> calls_;
};

TEST_F(RunnerLifecycle, EachChangeReachesTheGameOnceAndNoFrameRunsInTheBackground) {
  platform::DesktopRunner runner(options_, {}, "https://glacimo.example");
  ASSERT_TRUE(runner.launch(std::make_unique<RecordingGame>(calls_)));
  runUntil(runner, 0.5);
  const double shown = runner.stage().gameTime();
  EXPECT_GT(shown, 0);

  runner.enterBackground();
  // The repeated call must not reach the game: the list at the end holds a single "background",
  // and likewise a single "foreground".
  runner.enterBackground();
  EXPECT_TRUE(runner.inBackground());
  // Run time has to go on in the background, or this loop would not end; only the stage's game
  // time stands still.
  runUntil(runner, 1.0);
  EXPECT_DOUBLE_EQ(runner.stage().gameTime(), shown) << "the stage is stopped while hidden";

  runner.enterForeground();
  runner.enterForeground();
  EXPECT_FALSE(runner.inBackground());
  runUntil(runner, 1.5);
  EXPECT_GT(runner.stage().gameTime(), shown);
  EXPECT_EQ(calls_, (std::vector<std::string>{"launch", "background", "foreground"}));
}

TEST_F(RunnerLifecycle, ScriptedStepsGoToTheBackgroundAndBackAsThePhoneDoes) {
  platform::ScriptEvent hide;
  // Event times are in seconds of run time. The checks at 0.4 and 0.8 each come 0.2 s after a
  // change, about twelve frames, so it does not matter on which exact frame the change lands.
  hide.at = 0.2;
  hide.kind = platform::ScriptEvent::Kind::Background;
  platform::ScriptEvent show;
  show.at = 0.6;
  show.kind = platform::ScriptEvent::Kind::Foreground;
  platform::DesktopRunner runner(options_, {hide, show}, "https://glacimo.example");
  ASSERT_TRUE(runner.launch(std::make_unique<RecordingGame>(calls_)));
  runUntil(runner, 0.4);
  EXPECT_TRUE(runner.inBackground());
  runUntil(runner, 0.8);
  EXPECT_FALSE(runner.inBackground());
  // Scripted changes must lead to the same calls, in the same order, as calling the runner
  // directly.
  EXPECT_EQ(calls_, (std::vector<std::string>{"launch", "background", "foreground"}));
}

}  // namespace
