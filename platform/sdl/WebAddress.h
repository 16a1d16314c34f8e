#pragma once

#include <string>
#include <string_view>

namespace platform {

// True for an http:// or https:// address with a host: the only kind the
// desktop hands to a browser or fetches.
bool isWebAddress(std::string_view url);

// Percent-encodes text for a query value: letters, digits and "-._~" stay, every other byte becomes %XX.
std::string urlEncode(std::string_view text);

}  // namespace platform
