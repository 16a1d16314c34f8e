/*
 * Exchanges two bytes of each pixel, finding rows by pitch so that padding between them stays
 * untouched.
 */
#include "platform/sdl/PixelOrder.h"

#include <cstddef>
#include <cstdint>

namespace platform {

void swapRedAndBlue(SDL_Surface& surface) {
  for (int y = 0; y < surface.h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * surface.pitch);
    for (int x = 0; x < surface.w; ++x) {
      const std::uint32_t pixel = row[x];
      // Alpha and green stay put: 0x11223344 becomes 0x11443322.
      row[x] = (pixel & 0xff00ff00u) | ((pixel >> 16) & 0xffu) | ((pixel & 0xffu) << 16);
    }
  }
}

}  // namespace platform
