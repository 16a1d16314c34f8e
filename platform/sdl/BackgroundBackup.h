#pragma once

#include <atomic>
#include <filesystem>
#include <thread>

#include "platform/sdl/MainThreadQueue.h"

namespace platform {

// Makes the rolling backups of the save in a data folder (SaveBackups) on a
// thread of its own, one at a time, so a frame never waits for the copy; the
// copy reads the save through a connection of its own while the game goes
// on writing. Its log lines reach the log through the main thread's queue.
class BackgroundBackup {
 public:
  BackgroundBackup(std::filesystem::path dataFolder, MainThreadQueue& mainQueue);
  // Waits for a backup still being made.
  ~BackgroundBackup();
  BackgroundBackup(const BackgroundBackup&) = delete;
  BackgroundBackup& operator=(const BackgroundBackup&) = delete;

  // Starts a backup unless one is still being made; whether it started.
  bool start();
  // Waits for a backup still being made (its log line is then in the queue).
  void wait();
  // Waits like wait(), then makes a backup on this thread (the last, as the
  // game ends) and logs at once.
  void makeNow();

 private:
  std::filesystem::path dataFolder_;
  MainThreadQueue& mainQueue_;
  std::thread worker_;
  std::atomic<bool> busy_ = false;
};

}  // namespace platform
