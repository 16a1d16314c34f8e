/*
 * Picks a day's gift, dated entries first and then the rotation.
 */
#include "server/GiftSchedule.h"

#include <stdexcept>

namespace server {

GiftSchedule::GiftSchedule(std::map<CivilDate, Gift> days, std::vector<Gift> rotation, std::optional<Banner> banner)
    : days_(std::move(days)), rotation_(std::move(rotation)), banner_(std::move(banner)) {
  // giftFor takes a remainder by this size, which must not be zero.
  if (rotation_.empty()) throw std::invalid_argument("a gift schedule needs at least one default gift");
}

const Gift& GiftSchedule::giftFor(CivilDate date) const {
  if (const auto named = days_.find(date); named != days_.end()) return named->second;
  // With 3 defaults, day 5 gives 4 % 3 = 1, the second.
  return rotation_[static_cast<std::size_t>(date.day - 1) % rotation_.size()];
}

}  // namespace server
