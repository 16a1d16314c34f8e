/*
 * Checks how frame times are gathered and reported, from a single histogram up to the text written
 * to a file. The histogram is fed fixed durations, so its percentiles can be compared with known
 * numbers. FrameStats is fed either through record, with given times, or through beginFrame,
 * countPresented and endFrame in that order, which measure real time; for frames measured that way
 * the tests compare counts and fixed words, not durations.
 */
#include "platform/sdl/FrameStats.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using platform::FrameStats;
using platform::FrameTimeHistogram;

TEST(FrameTimeHistogram, PercentilesAreTheUpperEdgeOfTheirStepAndTheWorstIsExact) {
  FrameTimeHistogram histogram;
  EXPECT_EQ(histogram.percentile(0.5), 0);
  EXPECT_EQ(histogram.worst(), 0);
  // 98 frames of 2.03 ms, one of 9.04 ms, one stall of 400 ms (past the last step).
  for (int frame = 0; frame < 98; ++frame) histogram.add(0.00203);
  histogram.add(0.00904);
  histogram.add(0.4);
  EXPECT_EQ(histogram.count(), 100u);
  EXPECT_NEAR(histogram.percentile(0.5), 0.0021, 1e-9);
  // Steps are 0.1 ms wide here, so 2.03 ms reads as 2.1. Of 100 frames the 98th in order is still
  // one of the short ones, and the 99th is the 9.04 ms frame, which reads as 9.1.
  EXPECT_NEAR(histogram.percentile(0.98), 0.0021, 1e-9);
  EXPECT_NEAR(histogram.percentile(0.99), 0.0091, 1e-9);
  EXPECT_DOUBLE_EQ(histogram.percentile(1), 0.4) << "the open-ended last step reads as the worst frame";
  EXPECT_DOUBLE_EQ(histogram.worst(), 0.4);
  EXPECT_EQ(histogram.coarseText(),
            "  0-1 ms: 0\n  1-2 ms: 0\n  2-4 ms: 98\n  4-8 ms: 0\n  8-16.7 ms: 1\n  16.7-33.3 ms: 0\n"
            "  33.3-50 ms: 0\n  50-100 ms: 0\n  100 ms and longer: 1\n");
}

TEST(FrameTimeHistogram, ASingleFrameIsEveryPercentile) {
  FrameTimeHistogram histogram;
  // A negative time still counts as a frame, but adds zero time.
  histogram.add(-1);
  EXPECT_EQ(histogram.count(), 1u);
  EXPECT_EQ(histogram.worst(), 0) << "a clock step backwards counts as no time";
  histogram.add(0.01667);
  // The step's upper edge would be 16.7 ms; the result is capped at the longest frame seen, 16.67
  // ms.
  EXPECT_NEAR(histogram.percentile(0.99), 0.01667, 1e-9) << "never above the worst frame";
}

TEST(FrameStats, ReportsBothHistogramsAndTheCpuTime) {
  FrameStats stats;
  stats.record(0.00296, std::nullopt);
  // With the frame above these make ten work times but nine intervals. The 2.96 ms frame is the
  // longest of the eleven in the end, so p99 and worst both print as 3.0.
  for (int frame = 0; frame < 9; ++frame) stats.record(0.00104, 1.0 / 60);
  // The pause is declared before the next beginFrame, so that frame adds the eleventh work time
  // and no tenth interval.
  stats.skipInterval();
  stats.beginFrame();
  stats.endFrame();
  EXPECT_EQ(stats.work().count(), 11u);
  EXPECT_EQ(stats.intervals().count(), 9u) << "neither the first frame nor one after a pause has an interval";
  const std::string text = stats.text();
  EXPECT_NE(text.find("frame work: 11 frames, p50 1.1 ms, p99 3.0 ms, worst 3.0 ms\n"), std::string::npos) << text;
  EXPECT_NE(text.find("frame interval: 9 frames, p50 16.7 ms, p99 16.7 ms, worst 16.7 ms\n"), std::string::npos) << text;
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // report begins with the cpu line.
  EXPECT_EQ(text.rfind("cpu: ", 0), 0u) << text;
  EXPECT_NE(text.find("of wall time since the game started"), std::string::npos) << text;

  const auto file = std::filesystem::temp_directory_path() / "glacimo_frame_stats_test.txt";
  ASSERT_TRUE(stats.write(file));
  std::ostringstream written;
  written << std::ifstream(file).rdbuf();
  std::filesystem::remove(file);
  EXPECT_NE(written.str().find("frame interval: 9 frames"), std::string::npos);
  EXPECT_FALSE(stats.write("/nonexistent-folder/frames.txt")) << "an unwritable file is reported, not ignored";
}

TEST(FrameStats, NotesTheFirstFrameOfEachSceneInOrder) {
  FrameStats stats;
  // Scenes are told apart by address alone. Both values are 0, so comparing what the pointers
  // point to would merge the two.
  const int splash = 0;
  const int factory = 0;
  const void* shown[] = {&splash, &splash, &factory, &factory};
  for (const void* scene : shown) {
    stats.beginFrame();
    stats.endFrame(scene);
  }
  const std::string text = stats.text();
  const auto first = text.find("scene 1: first frame done ");
  const auto second = text.find("scene 2: first frame done ");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_LT(first, second);
  EXPECT_EQ(text.find("scene 3"), std::string::npos) << "a scene is noted once, on its first frame";
  EXPECT_NE(text.find("s after the game started (monotonic clock "), std::string::npos) << text;
}

TEST(FrameStats, CountsTheIntervalsOfFramesPresentedOneAfterAnotherInOneScene) {
  FrameStats stats;
  const int splash = 0;
  const int factory = 0;
  struct Frame {
    const void* scene;
    bool presented;
  };
  // The splash presents twice, the switch to the factory presents, two factory
  // frames present, one shows nothing new, two more present, then a pause,
  // after which one presents.
  const Frame frames[] = {{&splash, true},  {&splash, true},  {&factory, true}, {&factory, true},
                          {&factory, true}, {&factory, false}, {&factory, true}, {&factory, true}};
  for (const Frame& frame : frames) {
    stats.beginFrame();
    // A frame is marked as presented between its beginFrame and endFrame, so the mark belongs to
    // the frame being measured.
    if (frame.presented) stats.countPresented();
    stats.endFrame(frame.scene);
  }
  stats.skipInterval();
  stats.beginFrame();
  stats.countPresented();
  stats.endFrame(&factory);
  // Counted: splash-splash, factory-factory twice, and the pair after the frame that showed nothing.
  EXPECT_EQ(stats.presentedIntervals().count(), 4u);
  // Eight frames in a row leave seven intervals, whether or not they presented or changed scene;
  // the frame after the pause adds none.
  EXPECT_EQ(stats.intervals().count(), 7u);
  const std::string text = stats.text();
  EXPECT_NE(text.find("frames presented: 8\n"), std::string::npos) << text;
  // The text is matched only up to the percentile, as the value comes from the real clock.
  EXPECT_NE(text.find("presented interval: 4 frames, p50 "), std::string::npos) << text;
  EXPECT_NE(text.find("frames presented one after another: "), std::string::npos) << text;
}

TEST(FrameStats, PresentsNoRateBeforeTwoFramesInARow) {
  FrameStats stats;
  stats.beginFrame();
  stats.countPresented();
  stats.endFrame();
  EXPECT_EQ(stats.presentedIntervals().count(), 0u);
  // With no interval to divide by, the rate has to read as 0.0 and not as infinity or
  // not-a-number.
  EXPECT_NE(stats.text().find("frames presented one after another: 0.0 a second\n"), std::string::npos) << stats.text();
}

}  // namespace
