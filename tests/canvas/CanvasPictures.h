#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>

#include "platform/sdl/SdlHandles.h"

namespace platform {

inline std::uint32_t* surfaceRow(SDL_Surface& surface, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) + y * surface.pitch);
}

// Rows mixing long clear runs, long opaque runs and every alpha in between,
// so each kind of span and each tail length of a row shows up.
inline SurfacePtr randomPicture(Uint32 format, int width, int height, std::mt19937& random) {
  SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format));
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> runLength(1, 20);
  for (int y = 0; y < height; ++y) {
    std::uint32_t* row = surfaceRow(*picture, y);
    for (int x = 0; x < width;) {
      const int kind = byte(random) % 3;  // clear, opaque or any alpha
      for (int end = std::min(width, x + runLength(random)); x < end; ++x) {
        const int alpha = kind == 0 ? 0 : kind == 1 ? 255 : byte(random);
        row[x] = static_cast<std::uint32_t>(alpha) << 24 | static_cast<std::uint32_t>(byte(random)) << 16 |
                 static_cast<std::uint32_t>(byte(random)) << 8 | static_cast<std::uint32_t>(byte(random));
      }
    }
  }
  return picture;
}

// An ARGB8888 canvas of random pixels.
inline SurfacePtr randomCanvas(int width, int height, std::mt19937& random) {
  SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  std::uniform_int_distribution<std::uint32_t> pixel;
  for (int y = 0; y < height; ++y) std::generate_n(surfaceRow(*canvas, y), width, [&] { return pixel(random); });
  return canvas;
}

inline SurfacePtr copyOf(const SDL_Surface& surface) {
  SurfacePtr copy(SDL_CreateRGBSurfaceWithFormat(0, surface.w, surface.h, 32, surface.format->format));
  std::memcpy(copy->pixels, surface.pixels, static_cast<std::size_t>(surface.pitch) * surface.h);
  return copy;
}

// Opaque rows with a clear run here and there, the way a panel covers what lies under it.
inline SurfacePtr coveringPicture(Uint32 format, int width, int height, std::mt19937& random) {
  SurfacePtr picture = randomPicture(format, width, height, random);
  for (int y = 0; y < height; ++y) {
    std::uint32_t* row = surfaceRow(*picture, y);
    for (int x = 0; x < width; ++x) {
      if (y % 7 != 3 || x < 10) row[x] |= 0xff000000;
    }
  }
  return picture;
}

}  // namespace platform
