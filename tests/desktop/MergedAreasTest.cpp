// The few rectangles a frame is drawn again in cover every changed area,
// never overlap (no pixel is drawn twice), stay within the number asked for,
// and keep far-apart changes apart rather than drawing all between them.
#include "platform/sdl/MergedAreas.h"

#include <gtest/gtest.h>

#include <random>

namespace platform {
namespace {

bool covers(const std::vector<SDL_Rect>& merged, const SDL_Rect& area) {
  // Every pixel of area lies in one of the rectangles.
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      const SDL_Point pixel{x, y};
      bool inside = false;
      for (const SDL_Rect& rect : merged) inside = inside || SDL_PointInRect(&pixel, &rect);
      if (!inside) return false;
    }
  }
  return true;
}

TEST(MergedAreas, CoverEveryAreaWithFewRectanglesThatDoNotOverlap) {
  std::mt19937 random(5);
  for (const std::size_t most : {1u, 3u, 8u}) {
    for (int round = 0; round < 20; ++round) {
      std::vector<SDL_Rect> areas;
      const int count = std::uniform_int_distribution<int>(1, 60)(random);
      for (int index = 0; index < count; ++index) {
        areas.push_back({std::uniform_int_distribution<int>(0, 600)(random), std::uniform_int_distribution<int>(0, 1100)(random),
                         std::uniform_int_distribution<int>(1, 60)(random), std::uniform_int_distribution<int>(1, 60)(random)});
      }
      const std::vector<SDL_Rect> merged = mergedAreas(areas, most);
      ASSERT_LE(merged.size(), most);
      for (const SDL_Rect& area : areas) ASSERT_TRUE(covers(merged, area)) << "round " << round << ", most " << most;
      for (std::size_t a = 0; a < merged.size(); ++a) {
        for (std::size_t b = a + 1; b < merged.size(); ++b) ASSERT_FALSE(SDL_HasIntersection(&merged[a], &merged[b]));
      }
    }
  }
}

TEST(MergedAreas, KeepFarApartChangesApartAndJoinNeighbours) {
  // A ball moving at the top, the balance label at the bottom, each as its old and new box.
  const std::vector<SDL_Rect> areas{{100, 100, 20, 20}, {104, 100, 20, 20}, {300, 1000, 80, 30}, {300, 1000, 90, 30}};
  const std::vector<SDL_Rect> merged = mergedAreas(areas, 8);
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(pixelsOf(merged), 24 * 20 + 90 * 30);
  EXPECT_TRUE(mergedAreas({{0, 0, 0, 5}, {3, 3, 5, 0}}, 8).empty()) << "empty areas change nothing";
}

}  // namespace
}  // namespace platform
