#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace platform {

// A few rectangles that cover every one of areas (which may overlap): each
// area joins the rectangle it grows least, a new one while there are fewer
// than most and every join would add more than twice the area's own size,
// and rectangles that come to overlap are joined. Drawing a few rectangles a
// little larger than needed costs less than many small ones, each a pass
// over the frame's draws.
std::vector<SDL_Rect> mergedAreas(const std::vector<SDL_Rect>& areas, std::size_t most);

// The pixels of the rectangles added up (overlaps counted twice).
long long pixelsOf(const std::vector<SDL_Rect>& areas);

}  // namespace platform
