/*
 * Keeps the current schedule behind a mutex and replaces it as a whole, so a caller of current()
 * holds its own shared pointer, which a later reload() does not disturb.
 */
#include "server/ScheduleHolder.h"

#include "server/ScheduleFile.h"

namespace server {

ScheduleHolder::ScheduleHolder(std::filesystem::path file, const PictureFolder& pictures)
    : file_(std::move(file)), pictures_(pictures) {}

std::vector<std::string> ScheduleHolder::reload() {
  // Read before the lock is taken, so current() and state() never wait for the file.
  ScheduleCheck check = readSchedule(file_, pictures_);
  if (!check.schedule) {
    const std::lock_guard lock(mutex_);
    state_.problems = check.problems.size();
    return std::move(check.problems);
  }
  auto schedule = std::make_shared<const GiftSchedule>(std::move(*check.schedule));
  const std::lock_guard lock(mutex_);
  current_ = std::move(schedule);
  state_ = State{std::time(nullptr), 0};
  return {};
}

ScheduleHolder::State ScheduleHolder::state() const {
  const std::lock_guard lock(mutex_);
  return state_;
}

std::shared_ptr<const GiftSchedule> ScheduleHolder::current() const {
  const std::lock_guard lock(mutex_);
  return current_;
}

}  // namespace server
