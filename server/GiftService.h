#pragma once

#include <functional>
#include <memory>
#include <string>

#include "server/GiftSchedule.h"
#include "server/GiftStore.h"
#include "server/ServerCalendar.h"
#include "server/ServerLog.h"

namespace server {

// An HTTP status and a JSON body, and what came of the request, as the log and the metrics name it.
struct Reply {
  int status = 200;
  std::string body;
  const char* outcome = "answered";
};

// The four requests of the game's gift protocol, independent of HTTP.
// Every well-formed question gets status 200 and a body of the shape the game
// reads, also when the answer is "unknown" or "refused"; a storage failure is
// status 503, which the game treats as a failed request.
class GiftService {
 public:
  // The schedule in force; it may be replaced while the server runs.
  using ScheduleSource = std::function<std::shared_ptr<const GiftSchedule>()>;

  // The lowest and highest month offsets answered; others get no records.
  static constexpr int kEarliestMonth = -120;
  static constexpr int kLatestMonth = 12;

  // siteUrl is the scheme and host the game reaches this server at, without a trailing slash.
  GiftService(GiftStore& store, ScheduleSource schedule, ServerCalendar calendar, std::string siteUrl, LogLine log);

  // "new_device.json": issues a new identity.
  Reply newDevice();
  // "records.json": the claims of udid in the month monthOffset (decimal text) from the current one.
  Reply records(const std::string& monthOffset, const std::string& udid);
  // "today_gift.json": claims today's gift for udid.
  Reply todayGift(const std::string& udid);
  // "ads.json": the banner.
  Reply ads();

 private:
  // Logs a storage failure and answers 503 with body.
  Reply unavailable(const std::exception& error, const char* request, std::string body);

  GiftStore& store_;
  ScheduleSource schedule_;
  ServerCalendar calendar_;
  std::string siteUrl_;
  LogLine log_;
};

}  // namespace server
