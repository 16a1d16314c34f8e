#include "platform/sdl/BackgroundBackup.h"

#include <ctime>
#include <stdexcept>
#include <string>

#include "platform/services/Log.h"
#include "platform/store/SaveBackups.h"

namespace platform {

namespace {

// What one backup has to say: a failure for the player, a success for whoever debugs.
struct BackupOutcome {
  std::string line;
  bool failed = false;

  void report() const {
    if (failed) {
      log("%s", line.c_str());
    } else {
      debugLog("%s", line.c_str());
    }
  }
};

BackupOutcome backUp(const std::filesystem::path& dataFolder) {
  try {
    const std::filesystem::path made = SaveBackups(dataFolder).make(std::time(nullptr));
    return {"store: backed the save up to " + made.string()};
  } catch (const std::runtime_error& error) {
    return {"store: cannot back the save up into " + (dataFolder / SaveBackups::FOLDER_NAME).string() + " (" +
                error.what() + ")",
            true};
  }
}

}  // namespace

BackgroundBackup::BackgroundBackup(std::filesystem::path dataFolder, MainThreadQueue& mainQueue)
    : dataFolder_(std::move(dataFolder)), mainQueue_(mainQueue) {}

BackgroundBackup::~BackgroundBackup() { wait(); }

bool BackgroundBackup::start() {
  if (busy_) return false;
  wait();
  busy_ = true;
  worker_ = std::thread([this] {
    // The log sink is the main thread's: the line waits for the next frame.
    mainQueue_.post([outcome = backUp(dataFolder_)] { outcome.report(); });
    busy_ = false;
  });
  return true;
}

void BackgroundBackup::makeNow() {
  wait();
  backUp(dataFolder_).report();
}

void BackgroundBackup::wait() {
  if (worker_.joinable()) worker_.join();
}

}  // namespace platform
