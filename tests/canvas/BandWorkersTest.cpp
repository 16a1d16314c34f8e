// The threads that share out a frame's bands: every band done once, on
// every frame, and the bands really done side by side.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/BandWorkers.h"

namespace platform {
namespace {

struct ShareCase {
  const char* name;
  int threads;
  int bands;
};

void PrintTo(const ShareCase& share, std::ostream* out) { *out << share.name; }

class BandSharing : public testing::TestWithParam<ShareCase> {};

TEST_P(BandSharing, EveryBandIsDoneOnceOnEveryFrame) {
  const ShareCase& share = GetParam();
  BandWorkers workers(share.threads);
  for (int frame = 0; frame < 200; ++frame) {
    std::vector<std::atomic<int>> done(static_cast<std::size_t>(share.bands));
    workers.run(share.bands, [&](int band) { done[static_cast<std::size_t>(band)].fetch_add(1); });
    for (int band = 0; band < share.bands; ++band) {
      ASSERT_EQ(done[static_cast<std::size_t>(band)].load(), 1) << "frame " << frame << ", band " << band;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shares, BandSharing,
                         testing::Values(ShareCase{"OneThread", 1, 10}, ShareCase{"NoBands", 4, 0},
                                         ShareCase{"OneBand", 4, 1}, ShareCase{"FewerBandsThanThreads", 4, 3},
                                         ShareCase{"ManyBands", 4, 97}, ShareCase{"MoreThreadsThanCores", 9, 30}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(BandWorkers, CountsTheAskingThreadAndKeepsToAFew) {
  EXPECT_EQ(BandWorkers(1).count(), 1);
  EXPECT_EQ(BandWorkers(0).count(), 1);
  EXPECT_EQ(BandWorkers(3).count(), 3);
  EXPECT_GE(BandWorkers::defaultCount(), 1);
  EXPECT_LE(BandWorkers::defaultCount(), 8);
}

// The first band waits until another band has begun: with one thread alone
// that would never happen, so the wait ending shows the bands side by side.
TEST(BandWorkers, DoesBandsSideBySide) {
  BandWorkers workers(4);
  std::mutex mutex;
  std::condition_variable begun;
  int started = 0;
  bool sawAnother = false;
  std::set<std::thread::id> threads;
  workers.run(8, [&](int band) {
    std::unique_lock lock(mutex);
    ++started;
    threads.insert(std::this_thread::get_id());
    begun.notify_all();
    if (band == 0) sawAnother = begun.wait_for(lock, std::chrono::seconds(20), [&] { return started > 1; });
  });
  EXPECT_TRUE(sawAnother);
  EXPECT_GT(threads.size(), 1u);
  EXPECT_EQ(started, 8);
}

}  // namespace
}  // namespace platform
