/*
 * Places the areas greedily in the order given, so that order can change the result, then joins
 * rectangles until none overlap, which can only lower their number.
 */
#include "platform/sdl/MergedAreas.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// Widened before multiplying, so a large area does not overflow int.
long long pixels(const SDL_Rect& area) { return static_cast<long long>(area.w) * area.h; }

SDL_Rect joined(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect both;
  SDL_UnionRect(&a, &b, &both);
  return both;
}

// Joins rectangles that overlap until none do.
void joinOverlapping(std::vector<SDL_Rect>& areas) {
  // A join can reach rectangles already compared, so the search starts over after each one; it
  // ends because every join removes a rectangle.
  for (bool joinedAny = true; joinedAny;) {
    joinedAny = false;
    for (std::size_t a = 0; a < areas.size() && !joinedAny; ++a) {
      for (std::size_t b = a + 1; b < areas.size(); ++b) {
        if (!SDL_HasIntersection(&areas[a], &areas[b])) continue;
        areas[a] = joined(areas[a], areas[b]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(b));
        joinedAny = true;
        break;
      }
    }
  }
}

}  // namespace

std::vector<SDL_Rect> mergedAreas(const std::vector<SDL_Rect>& areas, std::size_t most) {
  std::vector<SDL_Rect> merged;
  most = std::max<std::size_t>(most, 1);
  for (const SDL_Rect& area : areas) {
    if (area.w <= 0 || area.h <= 0) continue;
    std::size_t best = merged.size();
    long long leastGrowth = std::numeric_limits<long long>::max();
    for (std::size_t index = 0; index < merged.size(); ++index) {
      const long long growth = pixels(joined(merged[index], area)) - pixels(merged[index]);
      if (growth < leastGrowth) {
        leastGrowth = growth;
        best = index;
      }
    }
    // best is still merged.size() only for the first area kept. A 10x10 area 10 pixels beside a
    // 10x10 rectangle adds 200, not more than 2 x 100, so they join; a gap of 11 adds 210 and
    // starts a new rectangle if there is room.
    if (best == merged.size() || (merged.size() < most && leastGrowth > 2 * pixels(area))) {
      merged.push_back(area);
    } else {
      merged[best] = joined(merged[best], area);
    }
  }
  joinOverlapping(merged);
  return merged;
}

long long pixelsOf(const std::vector<SDL_Rect>& areas) {
  long long total = 0;
  for (const SDL_Rect& area : areas) total += pixels(area);
  return total;
}

}  // namespace platform
