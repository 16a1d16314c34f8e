#pragma once

#include <SDL.h>

#include "platform/core/Geometry.h"

namespace platform {

class View;

// Where a world rectangle (design points, y up) lands on an output drawn at
// scale output pixels per frame pixel: its box in output pixels, y down.
SDL_FRect outputPixels(const View& view, float scale, const Rect& world);

// The whole pixels a box covers. Both edges are rounded (not the origin and
// the size apart), so boxes that meet, like the nine parts of a stretched
// panel on the screen and in its picture, still meet on whole pixels.
SDL_Rect wholePixels(float x, float y, float width, float height);
inline SDL_Rect wholePixels(const SDL_FRect& box) { return wholePixels(box.x, box.y, box.w, box.h); }

}  // namespace platform
