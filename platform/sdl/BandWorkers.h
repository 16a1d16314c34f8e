#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// A few threads, started once, that share out a frame's bands of rows with
// the thread that asks: each band is handed to exactly one of them, and the
// ask returns once every band is done.
class BandWorkers {
 public:
  // count threads in all draw, the asking one included; 1 (or less) draws on the asking thread alone.
  explicit BandWorkers(int count);
  ~BandWorkers();
  BandWorkers(const BandWorkers&) = delete;
  BandWorkers& operator=(const BandWorkers&) = delete;

  // How many threads share the bands, the asking one included.
  int count() const { return static_cast<int>(threads_.size()) + 1; }
  // Calls work(band) once for each band in [0, bands), on any of the threads; returns when every call has.
  void run(int bands, const std::function<void(int)>& work);
  // The processor's threads, at most 8 (a phone's cores; past that the bands only wait on memory together), at least 1.
  static int defaultCount();

 private:
  // A worker thread's life: waits for each job and takes bands of it.
  void serve();
  // Does bands of the job numbered generation, one after another, while it has any left.
  void takeBands(std::uint32_t generation, const std::function<void(int)>* work, int bands);

  std::mutex mutex_;
  std::condition_variable jobPosted_;
  std::condition_variable jobDone_;
  // Guarded by mutex_: the job being shared out, its number, and whether the threads are to end.
  const std::function<void(int)>* job_ = nullptr;
  int bands_ = 0;
  std::uint32_t generation_ = 0;
  bool stopping_ = false;
  // The job's number (high half) and its next band (low half): a thread that
  // wakes late for a finished job takes nothing from the next one.
  std::atomic<std::uint64_t> next_{0};
  std::atomic<int> finished_{0};
  std::vector<std::thread> threads_;
};

}  // namespace platform
