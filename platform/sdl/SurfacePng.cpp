#include "platform/sdl/SurfacePng.h"

#include <SDL_image.h>

#include <cstdint>
#include <cstddef>

#include "platform/services/Log.h"

namespace platform {

namespace {

// Swaps the red and blue bytes of every pixel: ARGB8888 and ABGR8888 turn into each other.
void swapRedAndBlue(SDL_Surface& surface) {
  for (int y = 0; y < surface.h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * surface.pitch);
    for (int x = 0; x < surface.w; ++x) {
      const std::uint32_t pixel = row[x];
      row[x] = (pixel & 0xff00ff00u) | ((pixel >> 16) & 0xffu) | ((pixel & 0xffu) << 16);
    }
  }
}

}  // namespace

bool savePngInPlace(SDL_Surface& surface, const std::string& path) {
  int saved = -1;
  if (surface.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(&surface)) {
    saved = IMG_SavePNG(&surface, path.c_str());
  } else {
    swapRedAndBlue(surface);
    // ABGR8888 is the layout SDL_image writes from directly.
    SurfacePtr reordered(SDL_CreateRGBSurfaceWithFormatFrom(surface.pixels, surface.w, surface.h, 32, surface.pitch,
                                                            SDL_PIXELFORMAT_ABGR8888));
    saved = reordered ? IMG_SavePNG(reordered.get(), path.c_str()) : -1;
    swapRedAndBlue(surface);
  }
  if (saved != 0) {
    log("cannot write screenshot %s: %s", path.c_str(), IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace platform
