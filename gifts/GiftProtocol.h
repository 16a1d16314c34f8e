#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gifts/CalendarDay.h"
#include "gifts/Gift.h"

// The calendar's 30 days of one month: slot n is day n + 1, empty when the
// server has no record of that day.
constexpr int kCalendarDays = 30;
using MonthGifts = std::array<std::optional<Gift>, kCalendarDays>;

// An identity reply: the identity it issued, if any.
struct IdentityReply {
  std::optional<std::string> udid;
};

// A claim reply: refused (the day was claimed already, or the server does
// not know the identity the claim carried), or the day's gift.
struct ClaimReply {
  bool refused = false;
  bool unknownIdentity = false;
  Gift gift;
};

// One entry of a records reply: the day the server dates it and its record.
struct DatedGift {
  CalendarDay day;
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

  // The longest identity the game keeps and sends; the server's own are 32 characters.
  static constexpr std::size_t kLongestIdentity = 64;
  // The refusal of a claim whose identity the server does not know.
  static constexpr const char* kUnknownIdentity = "unknown device";

  // Whether text can be an identity: 1 to kLongestIdentity printable ASCII characters.
  static bool isIdentity(std::string_view text);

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

  // The identity reply; nothing when its "udid" is a text that is no identity.
  static std::optional<IdentityReply> readIdentity(const std::vector<char>& body);
  // The records of days 1 to 30 in the reply's order; none when "data" is not an array.
  static std::optional<std::vector<DatedGift>> readRecords(const std::vector<char>& body);
  // The month the records fill, a later record of a day replacing an earlier one.
  static MonthGifts monthOf(const std::vector<DatedGift>& records);
  // The month's records; an empty month when "data" is not an array.
  static std::optional<MonthGifts> readMonth(const std::vector<char>& body);
  static std::optional<ClaimReply> readClaim(const std::vector<char>& body);
  static std::optional<BannerReply> readBanner(const std::vector<char>& body);
};
