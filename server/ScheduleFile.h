#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/GiftSchedule.h"
#include "server/PictureFolder.h"

namespace server {

// The outcome of reading a schedule: the schedule when it is sound, otherwise
// every problem found, each naming where in the file it is.
struct ScheduleCheck {
  std::optional<GiftSchedule> schedule;
  std::vector<std::string> problems;
};

// The largest ice-cream gift: the game counts hundredths of a ball in a 32-bit integer.
constexpr int kMaxGiftAmount = 21474836;

// Reads the schedule text (JSON); every picture it names must be servable from pictures.
ScheduleCheck parseSchedule(std::string_view text, const PictureFolder& pictures);

// Reads the schedule file; an unreadable file is one problem.
ScheduleCheck readSchedule(const std::filesystem::path& file, const PictureFolder& pictures);

}  // namespace server
