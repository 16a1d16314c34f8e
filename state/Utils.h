#pragma once

#include <string>
#include <string_view>

#include "platform/bignum/BigNumber.h"

// Number texts shown to the player, the game server's addresses and the maker's fan page.
class Utils {
 public:
  Utils() = delete;

  // The digits with a "," between every group of three, counted from the right.
  static std::string insertSep(std::string digits);

  // "%s粒": a balance in hundredths of a ball as whole balls with separators.
  static std::string balanceText(const platform::BigNumber& hundredths);
  // "%s.%s/秒": a rate in tenths of a ball per second, always one decimal.
  static std::string rateText(const platform::BigNumber& tenthsPerSecond);
  // "-%s.%s/秒": the amount lost per production tick, shown like a rate.
  static std::string lossText(const platform::BigNumber& lostPerTick);
  // "+%s": the whole balls one tap yields, without separators.
  static std::string tapText(const platform::BigNumber& balls);
  // A price in whole balls with separators.
  static std::string priceText(const platform::BigNumber& balls);

  // The gift server's API address: a format with one "%s" that takes an
  // endpoint with its query, e.g. "https://glacimo.example/api/v1/%s".
  static const std::string& API_HOST;
  // The same server's site address, no path and no trailing slash; coupon
  // picture paths are appended to it and it is the link players share.
  static const std::string& SITE_URL;

  // Points both addresses at the gift server, given as "http://host[:port]" or
  // "https://..." (a trailing slash is dropped). Meant for start-up, before any
  // request. Returns false and changes nothing when the address does not parse.
  static bool setServer(std::string_view siteUrl);
  // True once setServer has named a gift server; without one the game sends no gift requests.
  static bool hasServer();
  // Back to the built-in addresses with no gift server named.
  static void forgetServer();
  // The maker's fan page, opened by the statistics screen's link.
  static const std::string& FACEBOOK_PAGE;
  // Points the fan page link elsewhere: an "http://" or "https://" address
  // with a host and no blanks. Returns false and changes nothing otherwise,
  // so the link never hands the browser anything but a web page.
  static bool setFacebookPage(std::string_view url);

  // API_HOST with endpoint put in place of its "%s".
  static std::string apiUrl(std::string_view endpoint);
};
