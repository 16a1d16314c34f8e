/*
 * Tells whether an address is http or https with something in the host's place, and
 * percent-encodes text byte by byte.
 */
#include "platform/sdl/WebAddress.h"

#include <cctype>

namespace platform {

namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // Only text is lowered, so prefix must already be lower case.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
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
    // A negative char would be invalid for isalnum and would give a wrong index into hex.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += c;
    } else {
      encoded += '%';
      // High half first: a space, 0x20, becomes "%20".
      encoded += hex[byte >> 4];
      encoded += hex[byte & 15];
    }
  }
  return encoded;
}

}  // namespace platform
