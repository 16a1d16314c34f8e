// Pictures drawn at another size than their own: the software renderer
// draws them from copies kept at the drawn size, which must land on the same
// pixels, in the same colours, as SDL's own scaled copy would.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "DrawingFixture.h"
#include "platform/sdl/CopyPreparation.h"
#include "platform/sdl/ScaledCopies.h"
#include "platform/sdl/ScaledPicture.h"
#include "platform/sdl/SdlRenderer.h"

namespace platform {
namespace {

constexpr int kFrame = 40;
constexpr Color4B kGrey{60, 60, 60, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

// A 7 x 5 picture whose every pixel differs, some of them see-through.
Color4B gradient(int x, int y) {
  return {static_cast<std::uint8_t>(30 * x), static_cast<std::uint8_t>(50 * y), static_cast<std::uint8_t>(200 - 20 * x),
          static_cast<std::uint8_t>(x == 0 ? 90 : 255 - 10 * y)};
}

class ScaledDrawing : public DrawingFixture {
 protected:
  void SetUp() override { makeStage(kFrame, kFrame); }

  // Every pixel of canvas_ near the same pixel of other.
  void expectSamePixels(SoftwareCanvas& other) {
    for (int y = 0; y < kFrame; ++y) {
      for (int x = 0; x < kFrame; ++x) {
        ASSERT_TRUE(near(canvas_->pixelAt(x, y), other.pixelAt(x, y))) << "at " << x << ", " << y;
      }
    }
  }
};

TEST_F(ScaledDrawing, ACopyMadeAheadIsTheOneItsDrawUses) {
  auto picture = paint(7, 5, gradient);
  const TextureRegion whole{picture.get(), {{0, 0}, {7, 5}}, false};
  const Rect box{{3.6f, 4.3f}, {27.7f, 21.2f}};
  SdlRenderer renderer(canvas_->renderer(), *stage_->view());
  CopyPreparation copies(renderer, *picture);
  copies.drawRegion(whole, box, {255, 255, 255, 255});
  EXPECT_FALSE(copies.drawnWhole());
  EXPECT_EQ(renderer.scaledCopiesOf(*picture), 1u) << "made ahead";
  renderer.drawRegion(whole, box, {255, 255, 255, 255});
  EXPECT_EQ(renderer.scaledCopiesOf(*picture), 1u) << "the draw found it";
  copies.drawRegion(whole, {{2, 2}, {7, 5}}, {255, 255, 255, 255});
  EXPECT_TRUE(copies.drawnWhole()) << "at its own size the picture is drawn whole";
  EXPECT_EQ(renderer.scaledCopiesOf(*picture), 1u);
}

TEST_F(ScaledDrawing, MatchesSdlsOwnScaledCopy) {
  auto picture = paint(7, 5, gradient);
  // One world point is one pixel; world y runs up, so the box's top is pixel 40 - (4.3 + 21.2) = 14.5.
  const Rect box{{3.6f, 4.3f}, {27.7f, 21.2f}};
  const Color4B tint{200, 255, 120, 230};
  SdlRenderer renderer(canvas_->renderer(), *stage_->view());
  renderer.clear(kGrey);
  renderer.drawRegion({picture.get(), {{0, 0}, {7, 5}}, false}, box, tint);
  EXPECT_EQ(renderer.scaledCopiesOf(*picture), 1u);

  SoftwareCanvas reference(kFrame, kFrame);
  ASSERT_TRUE(reference.ok());
  SDL_Renderer* sdl = reference.renderer().get();
  const TexturePtr texture(SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 7, 5));
  ASSERT_NE(texture, nullptr);
  SDL_UpdateTexture(texture.get(), nullptr, picture->pixels()->rgba.data(), 7 * 4);
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(texture.get(), tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture.get(), tint.a);
  SDL_SetRenderDrawColor(sdl, kGrey.r, kGrey.g, kGrey.b, kGrey.a);
  SDL_RenderClear(sdl);
  // Both edges round to whole pixels: x 3.6 .. 31.3 covers 4 .. 31, y 14.5 .. 35.7 covers 15 .. 36.
  const SDL_Rect pixels{4, 15, 27, 21};
  SDL_RenderCopy(sdl, texture.get(), nullptr, &pixels);

  expectSamePixels(reference);
}

TEST_F(ScaledDrawing, PicturesThatMeetAtAFractionOfAPixelLeaveNoSeam) {
  auto picture = paint(7, 5, [](int, int) { return kRed; });
  SdlRenderer renderer(canvas_->renderer(), *stage_->view());
  renderer.clear(kGrey);
  // Three stretched parts side by side, the way a panel's nine parts meet.
  for (const Rect& part : {Rect{{2.3f, 10}, {9.4f, 20}}, Rect{{11.7f, 10}, {12.6f, 20}}, Rect{{24.3f, 10}, {8.1f, 20}}}) {
    renderer.drawRegion({picture.get(), {{0, 0}, {7, 5}}, false}, part, {255, 255, 255, 255});
  }
  for (int x = 3; x < 32; ++x) EXPECT_TRUE(near(canvas_->pixelAt(x, 20), kRed)) << "seam at " << x;
}

TEST_F(ScaledDrawing, TurnedSheetDrawsLikeUprightSheet) {
  // The sheet stores the 7 x 5 picture turned a quarter clockwise: shown (u, v) is stored (4 - v, u).
  auto upright = paint(7, 5, gradient);
  auto turned = paint(5, 7, [](int x, int y) { return gradient(y, 4 - x); });
  const Rect box{{2.2f, 6.7f}, {33.1f, 19.9f}};
  SdlRenderer renderer(canvas_->renderer(), *stage_->view());
  renderer.clear(kGrey);
  renderer.drawRegion({turned.get(), {{0, 0}, {7, 5}}, true}, box, {255, 255, 255, 255});
  EXPECT_EQ(renderer.scaledCopiesOf(*turned), 1u);

  SoftwareCanvas reference(kFrame, kFrame);
  ASSERT_TRUE(reference.ok());
  SdlRenderer referenceRenderer(reference.renderer(), *stage_->view());
  referenceRenderer.clear(kGrey);
  referenceRenderer.drawRegion({upright.get(), {{0, 0}, {7, 5}}, false}, box, {255, 255, 255, 255});

  expectSamePixels(reference);
}

TEST_F(ScaledDrawing, AnOpaqueAreaOfASeeThroughSheetCoversAndTheRestStillBlends) {
  // Left half opaque red, right half a see-through blue, like a sheet with a panel's middle in it.
  auto sheet = paint(8, 4, [](int x, int) { return x < 4 ? kRed : Color4B{0, 0, 255, 100}; });
  SdlRenderer renderer(canvas_->renderer(), *stage_->view());
  renderer.clear(kGrey);
  renderer.drawRegion({sheet.get(), {{0, 0}, {4, 4}}, false}, {{2, 2}, {16, 16}}, {255, 255, 255, 255});
  renderer.drawRegion({sheet.get(), {{0, 0}, {4, 4}}, false}, {{2, 22}, {16, 16}}, {255, 255, 255, 128});
  renderer.drawRegion({sheet.get(), {{4, 0}, {4, 4}}, false}, {{22, 2}, {16, 16}}, {255, 255, 255, 255});
  EXPECT_TRUE(near(canvas_->pixelAt(10, 30), kRed));
  EXPECT_TRUE(near(canvas_->pixelAt(10, 10), {158, 30, 30, 255})) << "a faded opaque area still blends";
  EXPECT_TRUE(near(canvas_->pixelAt(30, 30), {36, 36, 136, 255})) << "a see-through area blends";
}

TEST_F(ScaledDrawing, PictureAtItsOwnSizeNeedsNoCopy) {
  auto picture = paint(7, 5, gradient);
  SdlRenderer renderer(canvas_->renderer(), *stage_->view());
  renderer.drawRegion({picture.get(), {{0, 0}, {7, 5}}, false}, {{10, 10}, {7, 5}}, {255, 255, 255, 255});
  EXPECT_NE(renderer.uploadOf(*picture), nullptr);
  EXPECT_EQ(renderer.scaledCopiesOf(*picture), 0u);
}

TEST_F(ScaledDrawing, KeepsOneCopyPerSizeAndAtMostTheLimit) {
  auto red = paint(2, 2, [](int, int) { return kRed; });
  SdlRenderer renderer(canvas_->renderer(), *stage_->view());
  const auto drawAt = [&](int width, int height) {
    renderer.clear(kBlack);
    renderer.drawRegion({red.get(), {{0, 0}, {2, 2}}, false},
                        {{0, static_cast<float>(kFrame - height)}, {static_cast<float>(width), static_cast<float>(height)}},
                        {255, 255, 255, 255});
  };
  drawAt(9, 13);
  drawAt(9, 13);
  EXPECT_EQ(renderer.scaledCopiesOf(*red), 1u);

  // More sizes than the cache keeps, each still drawn exactly over its box.
  int sizes = 0;
  for (int width = 3; width < kFrame && sizes < static_cast<int>(ScaledCopies::kMaxCopies) + 20; ++width) {
    for (int height = 3; height < kFrame && sizes < static_cast<int>(ScaledCopies::kMaxCopies) + 20; height += 5) {
      drawAt(width, height);
      ++sizes;
      ASSERT_TRUE(near(canvas_->pixelAt(width - 1, height - 1), kRed)) << width << " x " << height;
      ASSERT_TRUE(near(canvas_->pixelAt(width, height - 1), kBlack)) << width << " x " << height;
      ASSERT_TRUE(near(canvas_->pixelAt(width - 1, height), kBlack)) << width << " x " << height;
    }
  }
  EXPECT_EQ(renderer.scaledCopiesOf(*red), ScaledCopies::kMaxCopies);
}

// A whole picture is stretched straight from its own R, G, B, A bytes; the
// same pixels as an area of a larger sheet are converted first. Both copies
// must be the same, bit for bit, larger and smaller.
TEST_F(ScaledDrawing, AWholePictureScalesExactlyAsTheSameAreaOfASheet) {
  const auto picture = paint(7, 5, gradient);
  const auto sheet = paint(11, 9, [](int x, int y) {
    return x >= 2 && x < 9 && y >= 3 && y < 8 ? gradient(x - 2, y - 3) : Color4B{255, 0, 255, 255};
  });
  for (const auto& [width, height] : {std::pair{23, 17}, std::pair{5, 4}, std::pair{7, 12}}) {
    const SurfacePtr whole = scaledPicture(*picture->pixels(), {0, 0, 7, 5}, false, width, height);
    const SurfacePtr area = scaledPicture(*sheet->pixels(), {2, 3, 7, 5}, false, width, height);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(whole->format->format, area->format->format);
    for (int y = 0; y < height; ++y) {
      const auto* wholeRow = static_cast<const std::uint8_t*>(whole->pixels) + y * whole->pitch;
      const auto* areaRow = static_cast<const std::uint8_t*>(area->pixels) + y * area->pitch;
      EXPECT_TRUE(std::equal(wholeRow, wholeRow + width * 4, areaRow)) << width << " x " << height << ", row " << y;
    }
  }
}

}  // namespace
}  // namespace platform
