/*
 * Judges and rewrites web addresses as plain text, without any network access. isWebAddress() is a
 * loose look at the scheme and the character after it, while parseSiteAddress() splits scheme,
 * host and port and passes each part to a strict check. urlEncode() stands apart from both.
 */
#include "platform/services/WebAddress.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace platform {

namespace {

// Only text is lowered, so prefix must be given in lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool isLetterOrDigit(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// One name label: letters, digits and inner hyphens, at most 63 long.
bool isNameLabel(std::string_view label) {
  return !label.empty() && label.size() <= 63 && label.front() != '-' && label.back() != '-' &&
         std::all_of(label.begin(), label.end(), [](char c) { return isLetterOrDigit(c) || c == '-'; });
}

// A host name such as "localhost" or "gifts.glacimo.example"; IPv4 addresses are names of digit labels.
bool isHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  for (std::size_t start = 0;;) {
    const std::size_t dot = host.find('.', start);
    // For the last label dot is npos, and the huge length makes substr take the rest. A trailing
    // dot, as in "a.", leaves an empty label, which is refused.
    if (!isNameLabel(host.substr(start, dot - start))) return false;
    if (dot == std::string_view::npos) return true;
    start = dot + 1;
  }
}

// "[...]" holding hex digits, colons and dots: an IPv6 literal, left to the resolver to judge further.
bool isBracketedAddress(std::string_view host) {
  // The shortest literal that can pass is "[::]", four characters.
  if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
  const std::string_view inside = host.substr(1, host.size() - 2);
  return inside.find(':') != std::string_view::npos && std::all_of(inside.begin(), inside.end(), [](char c) {
           return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
         });
}

bool isPort(std::string_view digits) {
  // Five digits at most keep the number well inside int. from_chars would accept a minus sign, so
  // "-80" is parsed and then falls to the lower bound.
  if (digits.empty() || digits.size() > 5) return false;
  int port = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  return error == std::errc() && end == digits.data() + digits.size() && port >= 1 && port <= 65535;
}

}  // namespace

bool isWebAddress(std::string_view url) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (!startsWithIgnoringCase(url, scheme)) continue;
    const std::string_view rest = url.substr(scheme.size());
    const char first = rest.empty() ? '/' : rest.front();
    return first != '/' && first != '?' && first != '#' && first != ':';
  }
  return false;
}

std::string urlEncode(std::string_view text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    // char may be signed; the unsigned byte keeps isalnum defined and the shift below within 0 to
    // 15. Byte 0xE9 becomes "%E9": 14 picks E, 9 picks 9.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += c;
    } else {
      encoded += '%';
      encoded += hex[byte >> 4];
      encoded += hex[byte & 15];
    }
  }
  return encoded;
}

std::optional<std::string> parseSiteAddress(std::string_view text) {
  std::string scheme;
  for (std::string_view known : {"http://", "https://"}) {
    if (startsWithIgnoringCase(text, known)) scheme = known;
  }
  if (scheme.empty()) return std::nullopt;
  std::string_view authority = text.substr(scheme.size());
  if (authority.ends_with('/')) authority.remove_suffix(1);
  // A port follows the last colon, unless that colon is inside an IPv6 literal.
  std::string_view host = authority;
  const std::size_t colon = authority.rfind(':');
  // In "[::1]:8080" no bracket follows the last colon, so 8080 is the port; in "[::1]" one does,
  // and the whole text stays the host. A colon with nothing after it is refused as an empty port.
  if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
    if (!isPort(authority.substr(colon + 1))) return std::nullopt;
    host = authority.substr(0, colon);
  }
  if (!isHostName(host) && !isBracketedAddress(host)) return std::nullopt;
  // The host keeps the case it was typed in; the port, if there is one, is still part of
  // authority.
  std::string site = scheme;
  site.append(authority);
  return site;
}

}  // namespace platform
