#pragma once

#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/GiftSchedule.h"
#include "server/PictureFolder.h"

namespace server {

// The schedule in force, read from its file at start and again on request;
// requests in progress keep the schedule they started with.
class ScheduleHolder {
 public:
  ScheduleHolder(std::filesystem::path file, const PictureFolder& pictures);

  // Reads the file; on success the new schedule is in force. The problems
  // found otherwise, with the schedule in force left as it was.
  std::vector<std::string> reload();
  // The schedule in force; null before the first successful reload().
  std::shared_ptr<const GiftSchedule> current() const;
  // When the schedule in force was read (0: never), and the problems found at the last reading.
  struct State {
    std::time_t loadedAt = 0;
    std::size_t problems = 0;
  };
  State state() const;
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
  const PictureFolder& pictures_;
  mutable std::mutex mutex_;
  std::shared_ptr<const GiftSchedule> current_;
  State state_;
};

}  // namespace server
