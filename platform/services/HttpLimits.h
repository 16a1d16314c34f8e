#pragma once

#include <chrono>
#include <cstddef>

namespace platform {

// How far one request may go before it fails, for every HTTP client of the game.
struct HttpLimits {
  std::chrono::milliseconds connect = std::chrono::seconds(10);  // to reach the server
  std::chrono::milliseconds whole = std::chrono::seconds(30);    // for the whole request
  std::size_t maxBody = 1024 * 1024;                             // bytes of a reply body
  long maxRedirects = 3;
};

}  // namespace platform
