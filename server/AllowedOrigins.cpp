#include "server/AllowedOrigins.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace server {

namespace {

std::string lowered(std::string_view text) {
  std::string lower(text);
  // The unsigned char parameter matters: tolower is undefined for the negative values a plain char
  // can hold.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

bool nameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

bool addressCharacter(char c) { return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.'; }

// A host name of letters, digits, dots and dashes, neither starting nor ending with a dot or dash.
bool soundName(std::string_view host) {
  return !host.empty() && std::all_of(host.begin(), host.end(), nameCharacter) && host.front() != '.' &&
         host.front() != '-' && host.back() != '.' && host.back() != '-';
}

bool soundPort(std::string_view digits) {
  int port = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  // from_chars stops at the first character that is no digit, so end must reach the end of the
  // text: "80x" is refused, as are "080" and "65536".
  return !digits.empty() && digits.front() != '0' && error == std::errc() && end == digits.data() + digits.size() &&
         port >= 1 && port <= 65535;
}

}  // namespace

std::optional<std::string> AllowedOrigins::problemWith(std::string_view text, std::string* origin) {
  const std::string candidate = lowered(text);
  const std::string_view rest = candidate;
  std::string_view authority;
  if (rest.rfind("https://", 0) == 0) {
    authority = rest.substr(8);
  } else if (rest.rfind("http://", 0) == 0) {
    authority = rest.substr(7);
  }
  std::string_view host = authority;
  std::string_view port;
  bool sound = !authority.empty();
  if (sound && authority.front() == '[') {
    // For "[::1]:8000" close is 4, inside is "::1" and after is ":8000". A missing bracket leaves
    // inside empty, which is refused.
    const auto close = authority.find(']');
    const std::string_view inside = close == std::string_view::npos ? "" : authority.substr(1, close - 1);
    sound = !inside.empty() && std::all_of(inside.begin(), inside.end(), addressCharacter);
    const std::string_view after = close == std::string_view::npos ? "" : authority.substr(close + 1);
    if (!after.empty()) {
      sound = sound && after.front() == ':';
      port = after.substr(1);
      sound = sound && soundPort(port);
    }
  } else if (sound) {
    const auto colon = authority.find(':');
    host = authority.substr(0, colon);
    // A path needs no test of its own: its slash lands in the host or the port, and neither
    // accepts one.
    sound = soundName(host) && (colon == std::string_view::npos || soundPort(authority.substr(colon + 1)));
  }
  if (!sound) {
    return "an allowed origin is a scheme, a host and an optional port such as https://play.example.com or "
           "http://localhost:8000, with nothing after it (no path, not even \"/\"), not \"" +
           std::string(text) + "\"";
  }
  *origin = candidate;
  return std::nullopt;
}

bool AllowedOrigins::allows(std::string_view origin) const {
  return !origin.empty() && std::find(origins_.begin(), origins_.end(), origin) != origins_.end();
}

void AllowedOrigins::mark(std::string_view requestOrigin, HttpReply& reply) const {
  if (!any()) return;
  // Added even when this origin is not allowed, since that reply lacks the next header and must
  // not be reused for an allowed origin.
  reply.headers.emplace_back("Vary", "Origin");
  if (allows(requestOrigin)) reply.headers.emplace_back("Access-Control-Allow-Origin", std::string(requestOrigin));
}

}  // namespace server
