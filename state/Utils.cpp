#include "state/Utils.h"

#include <algorithm>

#include "platform/services/WebAddress.h"

using platform::BigNumber;

namespace {

// A made-up site, the link that shares name until a real deployment passes
// its own server with setServer(); no gift request goes to it.
constexpr std::string_view DEFAULT_SITE = "https://glacimo.example";
constexpr std::string_view API_PATH = "/api/v1/%s";

// The maker's page on Facebook; a deployment may pass another with setFacebookPage().
constexpr std::string_view DEFAULT_FACEBOOK_PAGE = "https://www.facebook.com/GlacimoFactory";

std::string siteUrl{DEFAULT_SITE};
std::string apiHost = std::string(DEFAULT_SITE) + std::string(API_PATH);
std::string facebookPage{DEFAULT_FACEBOOK_PAGE};
bool serverNamed = false;

// An http or https address with a host; blanks and control characters cannot be in an address.
bool isWebPage(std::string_view url) {
  const bool knownScheme = url.starts_with("http://") || url.starts_with("https://");
  if (!knownScheme) return false;
  const std::string_view rest = url.substr(url.find("://") + 3);
  const bool hasHost = !rest.empty() && rest.front() != '/' && rest.front() != ':' && rest.front() != '?' &&
                       rest.front() != '#';
  const bool plain = std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
  return hasHost && plain;
}

}  // namespace

const std::string& Utils::API_HOST = apiHost;
const std::string& Utils::SITE_URL = siteUrl;
const std::string& Utils::FACEBOOK_PAGE = facebookPage;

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
  // The parsed form has no '%', so API_HOST keeps exactly one "%s".
  const auto parsed = platform::parseSiteAddress(site);
  if (!parsed) return false;
  siteUrl = *parsed;
  apiHost = siteUrl + std::string(API_PATH);
  serverNamed = true;
  return true;
}

bool Utils::setFacebookPage(std::string_view url) {
  if (!isWebPage(url)) return false;
  facebookPage = url;
  return true;
}

bool Utils::hasServer() { return serverNamed; }

void Utils::forgetServer() {
  siteUrl = DEFAULT_SITE;
  apiHost = std::string(DEFAULT_SITE) + std::string(API_PATH);
  serverNamed = false;
}

std::string Utils::apiUrl(std::string_view endpoint) {
  std::string url = API_HOST;
  url.replace(url.find("%s"), 2, endpoint);
  return url;
}
