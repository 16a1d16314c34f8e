/*
 * Answers the protocol's requests by checking the arguments, asking the store or the schedule, and
 * wrapping the result in a protocol body. Malformed arguments are turned away before the store is
 * touched. In the requests that use the store, a standard exception ends in unavailable(), which
 * logs one line and answers 503 with a body that request's reader can expect. ads() reads only the
 * schedule.
 */
#include "server/GiftService.h"

#include <charconv>
#include <optional>

#include "server/Identity.h"
#include "server/ProtocolReplies.h"

namespace server {

namespace {

// Identities are 128 random bits, so a clash is never expected; a few tries cover a faulty random source.
constexpr int kIdentityTries = 3;

// A month offset written as an optional "-" and decimal digits, within the answered range.
std::optional<int> monthOffsetFrom(const std::string& text) {
  int offset = 0;
  const char* end = text.data() + text.size();
  // from_chars takes a minus but no plus or leading space, and reports overflow as an error. "-3"
  // gives -3, while "3x" stops at the x, short of end, and is refused.
  const auto [stop, error] = std::from_chars(text.data(), end, offset);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  if (offset < GiftService::kEarliestMonth || offset > GiftService::kLatestMonth) return std::nullopt;
  return offset;
}

// A database's message as one line of the log: libpq words its errors on several, with a caret under the place.
std::string oneLine(std::string_view text) {
  std::string line;
  bool breakPending = false;
  for (const char c : text) {
    if (c == '\n' || c == '\r') {
      // Held back until more text comes, so breaks at the start or end leave no separator and
      // several in a row leave one.
      breakPending = !line.empty();
      continue;
    }
    if (breakPending) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      line += " | ";
      breakPending = false;
    }
    // Drops the indent after a separator: "a", a line break and "  b" become "a | b".
    if (c == ' ' && line.size() >= 3 && line.compare(line.size() - 3, 3, " | ") == 0) continue;
    line += c;
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

}  // namespace

GiftService::GiftService(GiftStore& store, ScheduleSource schedule, ServerCalendar calendar, std::string siteUrl,
                         LogLine log)
    : store_(store),
      schedule_(std::move(schedule)),
      calendar_(std::move(calendar)),
      siteUrl_(std::move(siteUrl)),
      log_(std::move(log)) {}

Reply GiftService::newDevice() {
  try {
    for (int attempt = 0; attempt < kIdentityTries; ++attempt) {
      const std::string udid = newIdentity();
      // False means the identity is already recorded, so the loop draws another; a failing
      // database throws instead and is not retried.
      if (store_.addDevice(udid, calendar_.now())) return Reply{200, identityReply(udid), "issued"};
    }
    log_("new_device.json: every new identity was already taken; is the random source sound?");
    return Reply{503, noIdentityReply(), "database failure"};
  } catch (const std::exception& error) {
    return unavailable(error, "new_device.json", noIdentityReply());
  }
}

Reply GiftService::records(const std::string& monthOffset, const std::string& udid) {
  const auto offset = monthOffsetFrom(monthOffset);
  if (!offset || !isIdentity(udid)) return Reply{200, emptyListReply(), "bad request"};
  try {
    const CivilDate first = firstOfMonth(calendar_.today(), *offset);
    return Reply{200, recordsReply(store_.claims(udid, first, lastOfMonth(first)))};
  } catch (const std::exception& error) {
    return unavailable(error, "records.json", refusalReply("temporarily unavailable"));
  }
}

Reply GiftService::todayGift(const std::string& udid) {
  if (!isIdentity(udid)) return Reply{200, refusalReply("unknown device"), "bad request"};
  try {
    const CivilDate today = calendar_.today();
    // The gift is copied into day, so replacing the schedule afterwards cannot change it. One
    // reading of today picks both the gift and the recorded date, so they agree even across
    // midnight.
    const ClaimedDay day{today, schedule_()->giftFor(today)};
    switch (store_.addClaim(udid, day, calendar_.now())) {
      case ClaimOutcome::claimed:
        return Reply{200, claimReply(day), "credited"};
      case ClaimOutcome::alreadyClaimed:
        return Reply{200, refusalReply("already claimed today"), "already claimed"};
      case ClaimOutcome::unknownDevice:
        break;
    }
    return Reply{200, refusalReply("unknown device"), "unknown device"};
  } catch (const std::exception& error) {
    return unavailable(error, "today_gift.json", refusalReply("temporarily unavailable"));
  }
}

Reply GiftService::ads() {
  // Held for the whole call, because banner below refers into this schedule, which may be replaced
  // meanwhile.
  const auto schedule = schedule_();
  if (!schedule->banner()) return Reply{200, emptyListReply()};
  const Banner& banner = *schedule->banner();
  return Reply{200, bannerReply(siteUrl_ + picturePath(banner.picture), banner.link)};
}

Reply GiftService::unavailable(const std::exception& error, const char* request, std::string body) {
  log_(std::string(request) + " failed: " + oneLine(error.what()));
  return Reply{503, std::move(body), "database failure"};
}

}  // namespace server
