#include "server/ServerCalendar.h"

#include <cstdlib>
#include <filesystem>

namespace server {

namespace {

// Where the system's tzdata lives unless TZDIR says otherwise.
std::filesystem::path zoneFolder() {
  const char* folder = std::getenv("TZDIR");
  return folder && *folder ? folder : "/usr/share/zoneinfo";
}

// A zone name is a relative path inside the zone folder: parts of letters,
// digits and "_+-" joined by single "/", none of them "." or "..".
bool plausibleZoneName(const std::string& zone) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = zone.find('/', start);
    const std::string part = zone.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (const char c : part) {
      const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
      if (!plain && c != '_' && c != '+' && c != '-') return false;
    }
    if (slash == std::string::npos) return true;
    start = slash + 1;
  }
}

}  // namespace

std::optional<std::string> useTimeZone(const std::string& zone) {
  if (zone.empty()) {
    tzset();
    return std::nullopt;
  }
  std::error_code error;
  // glibc quietly falls back to UTC for a name it cannot find, so the name is checked first.
  if (!plausibleZoneName(zone) || !std::filesystem::is_regular_file(zoneFolder() / zone, error)) {
    return "unknown time zone \"" + zone + "\" (a name such as Asia/Taipei or UTC from " + zoneFolder().string() +
           ")";
  }
  setenv("TZ", zone.c_str(), 1);
  tzset();
  return std::nullopt;
}

std::string timeZoneName() {
  const char* zone = std::getenv("TZ");
  if (zone && *zone) return zone;
  return "the system's (" + std::string(tzname[0]) + ")";
}

ServerCalendar::ServerCalendar() : clock_([] { return std::time(nullptr); }) {}

ServerCalendar::ServerCalendar(Clock clock) : clock_(std::move(clock)) {}

CivilDate ServerCalendar::today() const {
  const std::time_t now = clock_();
  std::tm local{};
  localtime_r(&now, &local);
  return CivilDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace server
