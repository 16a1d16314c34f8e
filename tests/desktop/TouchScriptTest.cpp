/*
 * Feeds short touch scripts through the two stages that turn text into input and checks what each
 * hands on. parseTouchScript reads lines of a start time, an action and its numbers into
 * ScriptEvents, or returns an error naming the file and line; loadTouchScript does the same for a
 * file on disk. ScriptPlayer takes events and the length of a frame and spreads them into timed
 * ScriptSteps, which takeDue hands out as the clock passes them. The player cases write their
 * events by hand, so they don't depend on the parser.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/sdl/ScriptPlayer.h"
#include "platform/sdl/TouchScript.h"
#include "tests/support/TestSupport.h"

namespace platform {
namespace {

using Kind = ScriptEvent::Kind;

TEST(TouchScript, ReadsEveryKindOfLineAndSkipsCommentsAndBlanks) {
  const TouchScript script = parseTouchScript(
      "# warm up\n"
      "\n"
      "0.5 tap 160 240\n"
      "  1 drag 10 20 30.5 40 0.25   # swipe\n"
      "2 background\n"
      "3.25 foreground\n"
      "4 wheel 100 200 -2.5\n",
      "taps.txt");
  ASSERT_FALSE(script.error) << *script.error;
  ASSERT_EQ(script.events.size(), 5u);
  // A tap and a wheel turn stay in one place, so both points are the same. The drag keeps its
  // fifth number, 0.25, as its duration, and the wheel keeps its -2.5 in a field of its own after
  // a zero duration.
  EXPECT_EQ(script.events[0], (ScriptEvent{0.5, Kind::Tap, {160, 240}, {160, 240}, 0}));
  EXPECT_EQ(script.events[1], (ScriptEvent{1, Kind::Drag, {10, 20}, {30.5f, 40}, 0.25}));
  EXPECT_EQ(script.events[2].kind, Kind::Background);
  EXPECT_DOUBLE_EQ(script.events[2].at, 2);
  EXPECT_EQ(script.events[3].kind, Kind::Foreground);
  EXPECT_DOUBLE_EQ(script.events[3].at, 3.25);
  EXPECT_EQ(script.events[4], (ScriptEvent{4, Kind::Wheel, {100, 200}, {100, 200}, 0, -2.5}));
}

struct BadLine {
  std::string text;
  std::string message;  // expected "file:line: ..." prefix and a part of the reason
};
// GoogleTest finds this by argument-dependent lookup and prints the script line where a failure
// names its parameter.
void PrintTo(const BadLine& each, std::ostream* out) { *out << "\"" << each.text << "\""; }

class TouchScriptErrors : public testing::TestWithParam<BadLine> {};

TEST_P(TouchScriptErrors, NameTheFileAndLine) {
  const TouchScript script = parseTouchScript("# first line is fine\n0 tap 1 1\n" + GetParam().text + "\n", "s.txt");
  ASSERT_TRUE(script.error);
  EXPECT_TRUE(script.error->starts_with("s.txt:3: ")) << *script.error;
  EXPECT_NE(script.error->find(GetParam().message), std::string::npos) << *script.error;
  EXPECT_TRUE(script.events.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, TouchScriptErrors,
                         testing::Values(BadLine{"tap 1 2", "time \"tap\""}, BadLine{"-1 tap 1 2", "time \"-1\""},
                                         BadLine{"1 poke 1 2", "unknown action \"poke\""},
                                         BadLine{"1 tap 1", "takes 2 numbers, not 1"},
                                         BadLine{"1 tap 1 2 3", "takes 2 numbers, not 3"},
                                         BadLine{"1 tap x 2", "numbers only"},
                                         BadLine{"1 drag 1 2 3 4", "takes 5 numbers"},
                                         BadLine{"1 drag 1 2 3 4 0", "duration"},
                                         BadLine{"1 drag 1 2 3 4 1e7", "at most an hour"},
                                         BadLine{"1 drag 1 2 3 4 3600.5", "at most an hour"},
                                         BadLine{"1 background now", "takes nothing after it"}, BadLine{"5", "expected"},
                                         BadLine{"1 wheel 1 2", "takes 3 numbers"},
                                         BadLine{"1 wheel 1 2 1e9", "at most 100 notches"}),
                         [](const testing::TestParamInfo<BadLine>& testCase) {
                           // GoogleTest accepts only letters, digits and underscores in a case
                           // name and needs the names to differ, so the raw line cannot be used as
                           // it stands.
                           return test_support::caseName("Line " + testCase.param.text);
                         });

TEST(TouchScript, ADragMayLastAsLongAsTheRunAndNoLonger) {
  // The limit itself is allowed: 5 seconds in a run of 5, or 3600 without a run's length, where
  // the table above refuses 3600.5.
  EXPECT_FALSE(parseTouchScript("0 drag 1 2 3 4 5\n", "s.txt", 5.0).error);
  EXPECT_FALSE(parseTouchScript("0 drag 1 2 3 4 3600\n", "s.txt").error) << "without a run's length, an hour is allowed";
  const TouchScript script = parseTouchScript("0 tap 1 1\n0 drag 1 2 3 4 5\n", "s.txt", 4.0);
  ASSERT_TRUE(script.error);
  EXPECT_TRUE(script.error->starts_with("s.txt:2: ")) << *script.error;
  EXPECT_NE(script.error->find("longer than the whole run"), std::string::npos) << *script.error;
}

TEST(TouchScript, UnreadableFileIsAnError) {
  const TouchScript script = loadTouchScript("/nonexistent/folder/taps.txt");
  ASSERT_TRUE(script.error);
  EXPECT_NE(script.error->find("/nonexistent/folder/taps.txt"), std::string::npos);
}

TEST(TouchScript, LoadsAFile) {
  const std::string path = testing::TempDir() + "/desktop_script_test.txt";
  std::ofstream(path) << "1 tap 2 3\n";
  const TouchScript script = loadTouchScript(path);
  ASSERT_FALSE(script.error) << *script.error;
  ASSERT_EQ(script.events.size(), 1u);
  EXPECT_EQ(script.events[0].from, (Vec2{2, 3}));
}

using Step = ScriptStep::Kind;

TEST(ScriptPlayer, TapEndsOneFrameLater) {
  const ScriptPlayer player({{1, Kind::Tap, {5, 6}, {5, 6}, 0}}, 0.1);
  // With a frame of 0.1 the finger goes down at 1 and up at 1.1, so the two never fall into the
  // same frame.
  EXPECT_EQ(player.steps(), (std::vector<ScriptStep>{{1, Step::TouchBegan, {5, 6}}, {1.1, Step::TouchEnded, {5, 6}}}));
}

TEST(ScriptPlayer, DragMovesOnceAFrameAndEndsAtItsEnd) {
  const ScriptPlayer player({{0, Kind::Drag, {0, 0}, {40, 20}, 0.4}}, 0.1);
  const auto& steps = player.steps();
  // A 0.4 second drag at 0.1 a frame gives a touch, four moves and an end. The first move covers a
  // quarter of the way, (10, 5), and the fourth is already at (40, 20) when the touch ends there.
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_EQ(steps.front(), (ScriptStep{0, Step::TouchBegan, {0, 0}}));
  EXPECT_EQ(steps[1].kind, Step::TouchMoved);
  EXPECT_EQ(steps[1].point, (Vec2{10, 5}));
  EXPECT_DOUBLE_EQ(steps[2].at, 0.2);
  EXPECT_EQ(steps[4].point, (Vec2{40, 20}));
  EXPECT_EQ(steps.back(), (ScriptStep{0.4, Step::TouchEnded, {40, 20}}));
}

TEST(ScriptPlayer, HandsOutStepsInTimeOrderOnlyWhenDue) {
  // The events are given out of order, and the player must sort them. Due includes the asked time
  // itself: the tap at 1 ends at 1.5, and takeDue(1.5) returns both of its steps. Steps once taken
  // are not returned again.
  ScriptPlayer player({{2, Kind::Background, {}, {}, 0}, {1, Kind::Tap, {1, 1}, {1, 1}, 0}, {3, Kind::Foreground, {}, {}, 0}},
                      0.5);
  EXPECT_TRUE(player.takeDue(0.9).empty());
  EXPECT_DOUBLE_EQ(player.nextTime(), 1);
  const auto first = player.takeDue(1.5);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].kind, Step::TouchBegan);
  EXPECT_EQ(first[1].kind, Step::TouchEnded);
  const auto rest = player.takeDue(10);
  ASSERT_EQ(rest.size(), 2u);
  EXPECT_EQ(rest[0].kind, Step::Background);
  EXPECT_EQ(rest[1].kind, Step::Foreground);
  EXPECT_TRUE(player.finished());
  EXPECT_TRUE(player.takeDue(20).empty());
}

}  // namespace
}  // namespace platform
