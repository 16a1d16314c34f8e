#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// True for an http:// or https:// address with a host: the only kind the
// desktop hands to a browser or fetches.
bool isWebAddress(std::string_view url);

// Percent-encodes text for a query value: letters, digits and "-._~" stay, every other byte becomes %XX.
std::string urlEncode(std::string_view text);

// A server's site address, "scheme://host[:port]" with the scheme in lower
// case and no trailing slash, read from http or https, a host name, an IPv4
// or a bracketed IPv6 address, an optional port from 1 to 65535 and at most
// a final "/". Nothing else (a path, a query, credentials) is accepted.
std::optional<std::string> parseSiteAddress(std::string_view text);

}  // namespace platform
