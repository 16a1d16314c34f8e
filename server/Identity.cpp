#include "server/Identity.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <system_error>

namespace server {

namespace {

constexpr std::size_t kIdentityBytes = 16;

}  // namespace

std::string newIdentity() {
  std::array<std::uint8_t, kIdentityBytes> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    // getrandom blocks only until the kernel's pool is first seeded, and a
    // call this small is never cut short once it is; EINTR is retried.
    const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    filled += static_cast<std::size_t>(got);
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(kIdentityBytes * 2);
  for (const std::uint8_t byte : bytes) {
    text.push_back(kHex[byte >> 4]);
    text.push_back(kHex[byte & 0x0f]);
  }
  return text;
}

bool isIdentity(std::string_view text) {
  if (text.size() != kIdentityBytes * 2) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace server
