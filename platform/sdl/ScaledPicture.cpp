#include "platform/sdl/ScaledPicture.h"

#include <cstdint>
#include <cstddef>
#include <cstring>

#include "platform/core/Texture.h"
#include "platform/sdl/PixelOrder.h"

namespace platform {

namespace {

std::uint32_t* rowOf(SDL_Surface& surface, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) +
                                          static_cast<std::ptrdiff_t>(y) * surface.pitch);
}

// The stored area turned a quarter anticlockwise: turning clockwise sent
// upright (u, v) to stored (height - 1 - v, u), height being the upright one.
SurfacePtr turnedUpright(SDL_Surface& stored) {
  const int width = stored.h;
  const int height = stored.w;
  SurfacePtr upright(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kScaledPictureFormat));
  if (!upright) return nullptr;
  for (int v = 0; v < height; ++v) {
    std::uint32_t* out = rowOf(*upright, v);
    for (int u = 0; u < width; ++u) out[u] = rowOf(stored, u)[height - 1 - v];
  }
  return upright;
}

// A whole upright picture stretched straight from its own pixels: the filter
// treats every byte of a pixel alike, so stretching the R, G, B, A bytes and
// then swapping red and blue gives the ARGB8888 copy without first making a
// converted copy of the whole picture.
SurfacePtr stretchedWhole(const PixelData& pixels, int width, int height) {
  // SDL only reads a stretch's source.
  SurfacePtr source(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.rgba.data()), pixels.width,
                                                       pixels.height, 32, pixels.width * 4, SDL_PIXELFORMAT_RGBA32));
  SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kScaledPictureFormat));
  if (!source || !scaled) return nullptr;
  // The copy's memory seen as R, G, B, A bytes, the layout of the source.
  SurfacePtr target(
      SDL_CreateRGBSurfaceWithFormatFrom(scaled->pixels, width, height, 32, scaled->pitch, SDL_PIXELFORMAT_RGBA32));
  if (!target || SDL_SoftStretchLinear(source.get(), nullptr, target.get(), nullptr) != 0) return nullptr;
  swapRedAndBlue(*scaled);
  return scaled;
}

}  // namespace

SurfacePtr scaledPicture(const PixelData& pixels, const SDL_Rect& source, bool rotated, int width, int height) {
  const SDL_Rect whole{0, 0, pixels.width, pixels.height};
  SDL_Rect area;
  if (width <= 0 || height <= 0 || !SDL_IntersectRect(&source, &whole, &area)) return nullptr;
  if (!rotated && SDL_RectEquals(&area, &whole)) return stretchedWhole(pixels, width, height);
  SurfacePtr picked(SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, kScaledPictureFormat));
  if (!picked) return nullptr;
  const int pitch = pixels.width * 4;
  const std::uint8_t* first = pixels.rgba.data() + static_cast<std::ptrdiff_t>(area.y) * pitch + area.x * 4;
  if (SDL_ConvertPixels(area.w, area.h, SDL_PIXELFORMAT_RGBA32, first, pitch, kScaledPictureFormat, picked->pixels,
                        picked->pitch) != 0) {
    return nullptr;
  }
  if (rotated) {
    picked = turnedUpright(*picked);
    if (!picked) return nullptr;
  }
  SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kScaledPictureFormat));
  if (!scaled || SDL_SoftStretchLinear(picked.get(), nullptr, scaled.get(), nullptr) != 0) return nullptr;
  return scaled;
}

SurfacePtr cutOut(const PixelData& pixels, const SDL_Rect& area) {
  if (area.w <= 0 || area.h <= 0) return nullptr;
  SurfacePtr cut(SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32));
  if (!cut) return nullptr;
  const std::size_t pitch = static_cast<std::size_t>(pixels.width) * 4;
  for (int y = 0; y < area.h; ++y) {
    const std::uint8_t* from = pixels.rgba.data() + static_cast<std::size_t>(area.y + y) * pitch + area.x * 4;
    std::memcpy(reinterpret_cast<std::uint8_t*>(rowOf(*cut, y)), from, static_cast<std::size_t>(area.w) * 4);
  }
  return cut;
}

}  // namespace platform
