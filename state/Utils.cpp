#include "state/Utils.h"

#include <algorithm>

using platform::BigNumber;

namespace {

// A made-up default host; a real deployment passes its own with setServer().
constexpr std::string_view DEFAULT_SITE = "https://glacimo.example";
constexpr std::string_view API_PATH = "/api/v1/%s";

std::string siteUrl{DEFAULT_SITE};
std::string apiHost = std::string(DEFAULT_SITE) + std::string(API_PATH);

bool isUsableSite(std::string_view site) {
  const bool knownScheme = site.starts_with("http://") || site.starts_with("https://");
  const bool hasHost = site.size() > site.find("://") + 3;
  // '%' would turn API_HOST into a different format; blanks cannot be in an address.
  const bool plain = std::none_of(site.begin(), site.end(), [](char c) { return c == '%' || c <= ' '; });
  return knownScheme && hasHost && plain;
}

}  // namespace

const std::string& Utils::API_HOST = apiHost;
const std::string& Utils::SITE_URL = siteUrl;

std::string Utils::insertSep(std::string digits) {
  const size_t length = digits.size();
  // Insertion points are counted in the original text and taken from the
  // right, so an insertion never moves the ones still to come.
  for (size_t fromRight = 3; fromRight < length; fromRight += 3) {
    digits.insert(length - fromRight, 1, ',');
  }
  return digits;
}

std::string Utils::balanceText(const BigNumber& hundredths) {
  return insertSep((hundredths / 100).toString()) + "粒";
}

std::string Utils::rateText(const BigNumber& tenthsPerSecond) {
  return insertSep((tenthsPerSecond / 10).toString()) + "." + (tenthsPerSecond % 10).toString() + "/秒";
}

std::string Utils::lossText(const BigNumber& lostPerTick) { return "-" + rateText(lostPerTick); }

std::string Utils::tapText(const BigNumber& balls) { return "+" + balls.toString(); }

std::string Utils::priceText(const BigNumber& balls) { return insertSep(balls.toString()); }

bool Utils::setServer(std::string_view site) {
  while (site.ends_with('/')) site.remove_suffix(1);
  if (!isUsableSite(site)) return false;
  siteUrl = site;
  apiHost = siteUrl + std::string(API_PATH);
  return true;
}

std::string Utils::apiUrl(std::string_view endpoint) {
  std::string url = API_HOST;
  url.replace(url.find("%s"), 2, endpoint);
  return url;
}
