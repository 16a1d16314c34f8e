#pragma once

#include "platform/sdl/SdlHandles.h"

namespace platform {

struct PixelData;

// The layout of scaled copies: the software canvas's own, so SDL blends
// them onto it on its fast same-layout path.
inline constexpr Uint32 kScaledPictureFormat = SDL_PIXELFORMAT_ARGB8888;

// The source area of pixels (stored turned a quarter clockwise when rotated,
// then turned back upright) stretched to width x height with the same linear
// filter SDL's own scaled copies use; null when the area is empty or SDL failed.
SurfacePtr scaledPicture(const PixelData& pixels, const SDL_Rect& source, bool rotated, int width, int height);

// The area of pixels (lying inside them) cut out as it is, in the pixels'
// own layout (RGBA32), so it blends exactly as the whole picture would; null
// when the area is empty or SDL failed.
SurfacePtr cutOut(const PixelData& pixels, const SDL_Rect& area);

}  // namespace platform
