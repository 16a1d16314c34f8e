#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "gifts/Gift.h"

// The calendar's 30 days of one month: slot n is day n + 1, empty when the
// server has no record of that day.
constexpr int kCalendarDays = 30;
using MonthGifts = std::array<std::optional<Gift>, kCalendarDays>;

// An identity reply: the identity it issued, if any.
struct IdentityReply {
  std::optional<std::string> udid;
};

// A claim reply: refused (the day was claimed already), or the day's gift.
struct ClaimReply {
  bool refused = false;
  Gift gift;
};

// A banner reply. Either address is empty when the server gave one that is
// not an http or https address, so the game never fetches or opens it.
struct BannerReply {
  std::string pictureUrl;
  std::string link;
};

// The game server's requests and replies. Requests are whole addresses
// under Utils::API_HOST (coupon pictures under Utils::SITE_URL). A reader
// returns nothing for a reply the game cannot use, which the caller treats
// as a failed request; it logs one line saying why.
class GiftProtocol {
 public:
  GiftProtocol() = delete;

  // "ads.json": the banner.
  static std::string bannerUrl();
  // "new_device.json": a new identity.
  static std::string identityUrl();
  // "records.json?month_offset=%d&udid=%s" with the identity percent-encoded.
  static std::string monthUrl(int monthOffset, const std::string& udid);
  // "today_gift.json?udid=%s": the claim of today's gift.
  static std::string claimUrl(const std::string& udid);
  // The site address followed by path; nothing unless path is a plain
  // absolute path on the site (one leading "/", printable ASCII, no "\").
  static std::optional<std::string> couponPictureUrl(const std::string& path);

  static std::optional<IdentityReply> readIdentity(const std::vector<char>& body);
  // The month's records; an empty month when "data" is not an array.
  static std::optional<MonthGifts> readMonth(const std::vector<char>& body);
  static std::optional<ClaimReply> readClaim(const std::vector<char>& body);
  static std::optional<BannerReply> readBanner(const std::vector<char>& body);
};
