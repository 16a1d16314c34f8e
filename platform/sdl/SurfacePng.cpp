/*
 * Saves a surface as a PNG, swapping red and blue within its own pixels for the write and swapping
 * them back even when the write failed.
 */
#include "platform/sdl/SurfacePng.h"

#include <SDL_image.h>

#include "platform/sdl/PixelOrder.h"
#include "platform/services/Log.h"

namespace platform {

bool savePngInPlace(SDL_Surface& surface, const std::string& path) {
  int saved = -1;
  // The pixels of a surface that needs locking cannot be touched directly, so it goes through
  // SDL_image too.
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
