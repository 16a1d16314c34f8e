/*
 * Shares out numbered bands of work between the calling thread and a set of waiting threads. A
 * caller posts a job under the mutex, wakes the threads, takes bands itself and sleeps until the
 * last band is counted as finished. Bands are claimed from one atomic counter without the lock.
 * Only one run may be in progress at a time, because a second would overwrite the posted job.
 */
#include "platform/sdl/BandWorkers.h"

#include <algorithm>
#include <system_error>

#include "platform/services/Log.h"

namespace platform {

namespace {

constexpr int kMostThreads = 8;
constexpr std::uint64_t kBandBits = 0xffffffff;

}  // namespace

BandWorkers::BandWorkers(int count) {
  threads_.reserve(static_cast<std::size_t>(std::max(count - 1, 0)));
  for (int started = 1; started < count; ++started) {
    try {
      threads_.emplace_back([this] { serve(); });
    } catch (const std::system_error& error) {
      // Fewer threads draw the same pixels, only slower.
      log("cannot start a drawing thread: %s", error.what());
      break;
    }
  }
}

BandWorkers::~BandWorkers() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  jobPosted_.notify_all();
  // Every thread ends before the rest goes.
  for (std::thread& thread : threads_) thread.join();
}

int BandWorkers::defaultCount() {
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMostThreads);
}

void BandWorkers::run(int bands, const std::function<void(int)>& work) {
  if (threads_.empty() || bands <= 1) {
    for (int band = 0; band < bands; ++band) work(band);
    return;
  }
  std::uint32_t generation = 0;
  {
    std::lock_guard lock(mutex_);
    generation = ++generation_;
    job_ = &work;
    bands_ = bands;
    finished_.store(0, std::memory_order_relaxed);
    // Published after finished_ is reset, so no band of this job is counted before the reset. Job
    // 3 starts as 3 << 32, and each claim adds 1 to the low half.
    next_.store(std::uint64_t{generation} << 32, std::memory_order_release);
  }
  jobPosted_.notify_all();
  takeBands(generation, &work, bands);
  std::unique_lock lock(mutex_);
  jobDone_.wait(lock, [&] { return finished_.load(std::memory_order_acquire) == bands; });
  // The function belongs to the caller and may be gone once run returns, so a thread waking later
  // must find no pointer to it.
  job_ = nullptr;
}

void BandWorkers::serve() {
  std::uint32_t seen = 0;
  for (;;) {
    const std::function<void(int)>* job = nullptr;
    int bands = 0;
    {
      std::unique_lock lock(mutex_);
      jobPosted_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      job = job_;
      bands = bands_;
    }
    // No job: the one posted was done before this thread woke.
    if (job) takeBands(seen, job, bands);
  }
}

void BandWorkers::takeBands(std::uint32_t generation, const std::function<void(int)>* work, int bands) {
  std::uint64_t next = next_.load(std::memory_order_acquire);
  while ((next >> 32) == generation && static_cast<int>(next & kBandBits) < bands) {
    // A failed exchange reloads next, and the loop then checks job and band again. On success next
    // still holds the old value, whose low half is the claimed band.
    if (!next_.compare_exchange_weak(next, next + 1, std::memory_order_acq_rel, std::memory_order_acquire)) continue;
    (*work)(static_cast<int>(next & kBandBits));
    if (finished_.fetch_add(1, std::memory_order_acq_rel) + 1 == bands) {
      // Taking the lock orders this against the asking thread's wait, so the wake-up is never lost.
      { std::lock_guard lock(mutex_); }
      jobDone_.notify_one();
    }
    next = next_.load(std::memory_order_acquire);
  }
}

}  // namespace platform
