// Whole frames of many overlapping pictures, tall enough for many bands of
// rows: the canvas gives SDL's pixels however many threads draw the bands,
// frame after frame on the same canvas.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/sdl/CanvasFrame.h"
#include "platform/sdl/PictureSpans.h"
#include "platform/sdl/SdlHandles.h"
#include "tests/canvas/CanvasPictures.h"

namespace platform {
namespace {

constexpr int kSceneWidth = 300;
constexpr int kSceneHeight = 1000;  // ten bands
constexpr int kPicturesPerScene = 40;

// One picture of a scene and how it is drawn.
struct Placed {
  SurfacePtr picture;
  PictureSpans spans;
  SDL_Rect area;
  SDL_Point target;
  SDL_Rect clip;
  Color4B tint;
};

Placed placeRandomly(std::mt19937& random) {
  std::uniform_int_distribution<int> percent(0, 99);
  const Uint32 format = percent(random) < 50 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_ABGR8888;
  const int width = std::uniform_int_distribution<int>(8, 260)(random);
  const int height = std::uniform_int_distribution<int>(8, 400)(random);
  // Panels that cover what is under them, see-through pictures, and wholly opaque ones.
  const int kind = percent(random);
  const bool opaque = kind >= 85;
  SurfacePtr picture =
      kind < 40 ? coveringPicture(format, width, height, random) : randomPicture(format, width, height, random);
  for (int y = 0; opaque && y < height; ++y) {
    std::uint32_t* row = surfaceRow(*picture, y);
    for (int x = 0; x < width; ++x) row[x] |= 0xff000000;
  }
  const auto* first = static_cast<const std::uint32_t*>(picture->pixels);
  PictureSpans spans(first, picture->pitch, width, height);
  const int areaX = std::uniform_int_distribution<int>(0, width / 4)(random);
  const int areaY = std::uniform_int_distribution<int>(0, height / 4)(random);
  const SDL_Rect area{areaX, areaY, width - areaX, height - areaY};
  const SDL_Point target{std::uniform_int_distribution<int>(-60, kSceneWidth - 20)(random),
                         std::uniform_int_distribution<int>(-100, kSceneHeight - 20)(random)};
  SDL_Rect clip{0, 0, kSceneWidth, kSceneHeight};
  if (percent(random) < 20) clip = {40, 150, kSceneWidth - 80, kSceneHeight - 300};
  // Tints on pictures that let something through (SDL copies a wholly opaque one differently).
  Color4B tint{255, 255, 255, 255};
  if (!opaque && percent(random) < 20) {
    std::uniform_int_distribution<int> channel(0, 255);
    const auto byte = [&] { return static_cast<std::uint8_t>(channel(random)); };
    tint = {byte(), byte(), byte(), percent(random) < 50 ? std::uint8_t{255} : byte()};
  }
  return {std::move(picture), std::move(spans), area, target, clip, tint};
}

// SDL's own drawing of the scene over what canvas holds.
void drawBySdl(SDL_Surface& canvas, std::uint32_t clear, const std::vector<Placed>& scene) {
  ASSERT_EQ(SDL_FillRect(&canvas, nullptr, clear), 0);
  for (const Placed& each : scene) {
    SDL_SetSurfaceBlendMode(each.picture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(each.picture.get(), each.tint.r, each.tint.g, each.tint.b);
    SDL_SetSurfaceAlphaMod(each.picture.get(), each.tint.a);
    SDL_SetClipRect(&canvas, &each.clip);
    SDL_Rect area = each.area;
    SDL_Rect target{each.target.x, each.target.y, area.w, area.h};
    ASSERT_EQ(SDL_BlitSurface(each.picture.get(), &area, &canvas, &target), 0);
  }
  SDL_SetClipRect(&canvas, nullptr);
}

// The same scene through the canvas frame, flushed part-way as a frame is
// when SDL has to draw something itself.
void drawByCanvas(CanvasFrame& frame, std::uint32_t clear, const std::vector<Placed>& scene) {
  frame.fill(clear);
  for (std::size_t index = 0; index < scene.size(); ++index) {
    const Placed& each = scene[index];
    const auto* first = static_cast<const std::uint32_t*>(each.picture->pixels);
    const bool abgr = each.picture->format->format == SDL_PIXELFORMAT_ABGR8888;
    frame.blit(each.clip, {first, each.picture->pitch, abgr, &each.spans, nullptr}, each.area, each.target, each.tint);
    if (index == scene.size() / 3) frame.flush();
  }
  frame.flush();
}

class CanvasScene : public testing::TestWithParam<int> {};

TEST_P(CanvasScene, GivesSdlsPixelsWhateverTheThreads) {
  std::mt19937 random(17);
  SurfacePtr canvas = randomCanvas(kSceneWidth, kSceneHeight, random);
  SurfacePtr expected = copyOf(*canvas);
  CanvasFrame frame(*canvas, GetParam());
  ASSERT_EQ(frame.workers(), GetParam());
  for (int round = 0; round < 6; ++round) {
    std::vector<Placed> scene;
    for (int index = 0; index < kPicturesPerScene; ++index) scene.push_back(placeRandomly(random));
    const std::uint32_t clear = 0xff000000 | std::uniform_int_distribution<std::uint32_t>(0, 0xffffff)(random);
    drawBySdl(*expected, clear, scene);
    drawByCanvas(frame, clear, scene);
    for (int y = 0; y < kSceneHeight; ++y) {
      const std::uint32_t* got = surfaceRow(*canvas, y);
      const std::uint32_t* want = surfaceRow(*expected, y);
      for (int x = 0; x < kSceneWidth; ++x) {
        ASSERT_EQ(got[x], want[x]) << "round " << round << " at " << x << ", " << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Threads, CanvasScene, testing::Values(1, 2, 3, 4, 7),
                         [](const testing::TestParamInfo<int>& threads) {
                           return std::to_string(threads.param) + (threads.param == 1 ? "Thread" : "Threads");
                         });

}  // namespace
}  // namespace platform
