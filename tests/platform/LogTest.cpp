// Log lines from several threads at once: the HTTP client's workers, the
// store's checkpoint thread and the backup thread all log while the game does.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/Log.h"

namespace {

TEST(Log, LinesFromManyThreadsReachAnUnlockedSinkWholeAndOneAtATime) {
  constexpr int kThreads = 8;
  constexpr int kLinesEach = 2000;
  // No lock of its own: the log hands it one line at a time.
  std::vector<std::string> lines;
  platform::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
  {
    // The jthreads join when this inner block ends, so all 8 * 2000 = 16000 lines have arrived
    // before the sink changes and the vector is read without a lock.
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
      threads.emplace_back([thread] {
        for (int line = 0; line < kLinesEach; ++line) platform::log("thread %d line %d", thread, line);
      });
    }
  }
  // The sink refers to the local vector, so it has to go before the vector does.
  platform::setLogSink(nullptr);

  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLinesEach));
  // Sorting brings equal lines together for adjacent_find and gives binary_search the order it
  // needs.
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end()) << "a line arrived twice";
  for (int thread = 0; thread < kThreads; ++thread) {
    const std::string last = "thread " + std::to_string(thread) + " line " + std::to_string(kLinesEach - 1);
    EXPECT_TRUE(std::binary_search(lines.begin(), lines.end(), last)) << last;
  }
}

TEST(Log, OnceTheSinkIsReplacedNoThreadIsStillInTheOldOne) {
  std::atomic<bool> stop{false};
  std::jthread logging([&stop] {
    while (!stop) platform::log("busy");
  });
  for (int round = 0; round < 200; ++round) {
    // The sink shares ownership of its counter, so a call that came late would still count in live
    // memory and show up below.
    auto calls = std::make_shared<std::atomic<int>>(0);
    platform::setLogSink([calls](const std::string&) {
      // Long enough inside the sink for a replacement to come meanwhile.
      const int seen = ++*calls;
      std::this_thread::sleep_for(std::chrono::microseconds(20));
      *calls = seen;
    });
    std::this_thread::yield();
    platform::setLogSink([](const std::string&) {});
    const int atReplacement = *calls;
    // Ten times as long as one call sleeps: a thread entering the old sink after the replacement
    // would raise the count in this time.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    EXPECT_EQ(*calls, atReplacement) << "round " << round;
  }
  // Set before the join, or the logging loop would not end.
  stop = true;
  logging.join();
  platform::setLogSink(nullptr);
}

TEST(Log, DebugLinesReachStandardErrorOnlyOnceAskedForAndEverySinkAlways) {
  platform::setLogSink(nullptr);
  testing::internal::CaptureStderr();
  platform::log("told %d", 1);
  platform::debugLog("debugging %d", 1);
  platform::showDebugLines(true);
  platform::debugLog("debugging %d", 2);
  platform::showDebugLines(false);
  platform::debugLog("debugging %d", 3);
  // The first debug line came before the switch was turned on and the third after it was turned
  // off again.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "told 1\ndebugging 2\n");

  // The switch is still off here, yet a sink that was set gets the debug line too, in the order of
  // the calls.
  std::vector<std::string> lines;
  platform::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
  platform::debugLog("debugging %d", 4);
  platform::log("told %d", 2);
  platform::setLogSink(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"debugging 4", "told 2"}));
}

}  // namespace
