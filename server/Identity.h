#pragma once

#include <string>
#include <string_view>

namespace server {

// A new player identity: 128 bits from the system's secure random source, as
// 32 lowercase hex digits. Throws std::system_error when the source fails.
std::string newIdentity();

// Whether text has the form of an identity this server issues.
bool isIdentity(std::string_view text);

}  // namespace server
