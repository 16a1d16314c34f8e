#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/CivilDate.h"
#include "server/Gift.h"

namespace server {

// The advertisement banner: a picture from the pictures folder and the address it links to.
struct Banner {
  std::string picture;
  std::string link;
};

// The operator's plan of gifts: gifts named by date, and for every other day
// a rotation of default gifts taken in turn by the day of the month.
class GiftSchedule {
 public:
  // rotation must hold at least one gift.
  GiftSchedule(std::map<CivilDate, Gift> days, std::vector<Gift> rotation, std::optional<Banner> banner);

  // The gift of date: the one named for it, else rotation entry (day - 1) modulo its length.
  const Gift& giftFor(CivilDate date) const;
  // The banner, if the schedule has one.
  const std::optional<Banner>& banner() const { return banner_; }
  // How many dates the schedule names.
  std::size_t namedDays() const { return days_.size(); }
  // The gifts named by date, earliest first.
  const std::map<CivilDate, Gift>& days() const { return days_; }
  // The default gifts, in the order they are taken.
  const std::vector<Gift>& rotation() const { return rotation_; }

 private:
  std::map<CivilDate, Gift> days_;
  std::vector<Gift> rotation_;
  std::optional<Banner> banner_;
};

}  // namespace server
