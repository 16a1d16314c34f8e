// The canvas's own blits against SDL's: every pixel of every case must come
// out as SDL's unscaled blit makes it, to the bit, while see-through runs are
// skipped and opaque runs copied.
#include <gtest/gtest.h>

#include <cstring>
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

// Larger than the 40 x 30 pictures, so one can lie wholly inside (at 9, 3 it ends before column 49
// and row 33) or hang over an edge (at 33, 20 it would reach column 73 and row 50).
constexpr int kCanvasWidth = 61;
constexpr int kCanvasHeight = 37;

struct BlitCase {
  // Becomes part of the test's name, so it must be unique within the suite and hold only
  // characters gtest accepts there.
  const char* name;
  SDL_Rect area;  // of the 40 x 30 picture
  // Where the top left corner of area lands on the canvas; negative values put it off the left or
  // top edge.
  SDL_Point target;
  SDL_Rect clip;  // inside the canvas
};

// Without this, gtest would print a failing case as raw bytes.
void PrintTo(const BlitCase& blit, std::ostream* out) { *out << blit.name; }

class CanvasBlit : public testing::TestWithParam<std::tuple<BlitCase, Uint32>> {};

// The case's blit, then a mostly opaque picture over part of it, then a part
// of a see-through one over both: one frame, drawn by SDL blit by blit, and
// by the canvas frame, which leaves out what the opaque one covers.
TEST_P(CanvasBlit, GivesSdlsPixels) {
  const auto& [blit, format] = GetParam();
  const bool abgr = format == SDL_PIXELFORMAT_ABGR8888;
  // A fixed seed repeats the same pictures on every run, while sharing the generator between
  // rounds makes each round's pictures different.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    // Owns the pixels that the frame and the spans point into, so it has to outlive the flush
    // below.
    std::vector<SurfacePtr> pictures;
    pictures.push_back(randomPicture(format, 40, 30, random));
    pictures.push_back(coveringPicture(format, 40, 30, random));
    pictures.push_back(randomPicture(format, 40, 30, random));
    // The covering picture takes columns 15 to 54 from row 8 down, cut off by the canvas's last
    // row. The third blit starts two columns off the left edge, so it shows from picture column 5
    // and lands on columns 0 to 27, rows 14 to 25.
    const BlitCase blits[] = {blit, {"", {0, 0, 40, 30}, {15, 8}, {0, 0, kCanvasWidth, kCanvasHeight}},
                              {"", {3, 4, 30, 12}, {-2, 14}, {0, 0, kCanvasWidth, kCanvasHeight}}};
    SurfacePtr canvas = randomCanvas(kCanvasWidth, kCanvasHeight, random);
    // Copied before anything is drawn: see-through pixels blend with what lies beneath, so both
    // drawings must start from the same canvas.
    SurfacePtr expected = copyOf(*canvas);
    CanvasFrame frame(*canvas);
    std::vector<PictureSpans> spans;
    // The frame is handed addresses of entries in this vector. If it grew past its capacity, the
    // earlier entries would move and those addresses would dangle.
    spans.reserve(3);
    for (int index = 0; index < 3; ++index) {
      SDL_Surface& picture = *pictures[static_cast<std::size_t>(index)];
      const BlitCase& each = blits[index];
      SDL_SetSurfaceBlendMode(&picture, SDL_BLENDMODE_BLEND);
      // The clip stays on the surface from one blit to the next, so every blit sets its own.
      SDL_SetClipRect(expected.get(), &each.clip);
      SDL_Rect area = each.area;
      // SDL takes only the position from target and writes the clipped rectangle back into it, so
      // each blit builds a new one.
      SDL_Rect target{each.target.x, each.target.y, area.w, area.h};
      ASSERT_EQ(SDL_BlitSurface(&picture, &area, expected.get(), &target), 0);

      const auto* first = static_cast<const std::uint32_t*>(picture.pixels);
      spans.emplace_back(first, picture.pitch, picture.w, picture.h);
      // The canvas is ARGB8888 in every case, so an ABGR8888 picture needs red and blue swapped on
      // the way; the abgr flag tells the frame which order it is reading.
      frame.blit(each.clip, {first, picture.pitch, abgr, &spans.back(), nullptr}, each.area, each.target);
    }
    // Must come before the canvas is read, and while the pictures and spans are still alive.
    frame.flush();

    const auto* got = static_cast<const std::uint32_t*>(canvas->pixels);
    const auto* want = static_cast<const std::uint32_t*>(expected->pixels);
    // One running index is enough because a 32-bit surface 61 pixels wide has a pitch of 244
    // bytes, with no padding between rows. Index 100 is column 39 of row 1.
    for (int index = 0; index < kCanvasWidth * kCanvasHeight; ++index) {
      ASSERT_EQ(got[index], want[index]) << "round " << round << " at " << index % kCanvasWidth << ", "
                                         << index / kCanvasWidth;
    }
  }
}

constexpr SDL_Rect kWholePicture{0, 0, 40, 30};
constexpr SDL_Rect kWholeCanvas{0, 0, kCanvasWidth, kCanvasHeight};

// Seven placements in two formats make 14 tests. OneColumnLeft lets only picture column 23 through
// (clip column 27 less target column 4). OutsideTheClip starts at column 30 while its clip ends at
// column 19, so the first blit must draw nothing and only the other two show.
INSTANTIATE_TEST_SUITE_P(
    Placements, CanvasBlit,
    testing::Combine(testing::Values(BlitCase{"Inside", kWholePicture, {9, 3}, kWholeCanvas},
                                     BlitCase{"PartOfThePicture", {5, 7, 29, 17}, {20, 11}, kWholeCanvas},
                                     BlitCase{"OverTheTopLeftEdge", kWholePicture, {-13, -6}, kWholeCanvas},
                                     BlitCase{"OverTheBottomRightEdge", kWholePicture, {33, 20}, kWholeCanvas},
                                     BlitCase{"Clipped", kWholePicture, {4, 2}, {11, 9, 23, 14}},
                                     BlitCase{"OneColumnLeft", kWholePicture, {4, 2}, {27, 0, 1, kCanvasHeight}},
                                     BlitCase{"OutsideTheClip", kWholePicture, {30, 2}, {0, 0, 20, 20}}),
                     testing::Values(SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888)),
    [](const auto& test) {
      return std::string(std::get<0>(test.param).name) +
             (std::get<1>(test.param) == SDL_PIXELFORMAT_ARGB8888 ? "_Argb" : "_Abgr");
    });

// A tinted picture: SDL copies an opaque one without blending when the tint
// does not fade it, and blends everything else, as the renderer asks it to.
struct TintCase {
  const char* name;
  // Multiplies the picture's channels, with 255 leaving a channel as it is; alpha fades the whole
  // picture.
  Color4B tint;
  // When set, every pixel's alpha is raised to 255 before the blit.
  bool opaquePicture;
};

void PrintTo(const TintCase& tint, std::ostream* out) { *out << tint.name; }

class TintedBlit : public testing::TestWithParam<std::tuple<TintCase, Uint32>> {};

TEST_P(TintedBlit, GivesSdlsPixels) {
  const auto& [tint, format] = GetParam();
  std::mt19937 random(3);
  for (int round = 0; round < 10; ++round) {
    SurfacePtr picture = randomPicture(format, 40, 30, random);
    if (tint.opaquePicture) {
      for (int y = 0; y < 30; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(picture->pixels) + y * picture->pitch);
        // Alpha is the top byte in both ARGB8888 and ABGR8888, so one mask serves either format.
        for (int x = 0; x < 40; ++x) row[x] |= 0xff000000;
      }
    }
    SurfacePtr canvas = randomCanvas(kCanvasWidth, kCanvasHeight, random);
    SurfacePtr expected = copyOf(*canvas);
    // OpaqueColoured has tint alpha 255 and is copied; OpaqueFaded has 77, so it must blend
    // although the picture itself is opaque.
    const bool copied = tint.opaquePicture && tint.tint.a == 255;
    SDL_SetSurfaceBlendMode(picture.get(), copied ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(picture.get(), tint.tint.r, tint.tint.g, tint.tint.b);
    SDL_SetSurfaceAlphaMod(picture.get(), tint.tint.a);
    SDL_Rect target{11, 4, 40, 30};
    ASSERT_EQ(SDL_BlitSurface(picture.get(), nullptr, expected.get(), &target), 0);

    const auto* first = static_cast<const std::uint32_t*>(picture->pixels);
    // The spans come from the untinted pixels, so a run marked opaque still has to be blended when
    // the tint's alpha is below 255.
    const PictureSpans spans(first, picture->pitch, 40, 30);
    CanvasFrame frame(*canvas);
    frame.blit({0, 0, kCanvasWidth, kCanvasHeight},
               {first, picture->pitch, format == SDL_PIXELFORMAT_ABGR8888, &spans, nullptr}, {0, 0, 40, 30}, {11, 4},
               tint.tint);
    frame.flush();
    // Compares whole rows by pitch, 244 x 37 bytes here. Any difference fails the round, but
    // unlike the test above it does not say where.
    ASSERT_EQ(std::memcmp(canvas->pixels, expected->pixels, static_cast<std::size_t>(canvas->pitch) * kCanvasHeight), 0)
        << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tints, TintedBlit,
    testing::Combine(testing::Values(TintCase{"Coloured", {230, 120, 40, 255}, false},
                                     TintCase{"Faded", {255, 255, 255, 140}, false},
                                     TintCase{"ColouredAndFaded", {90, 255, 200, 30}, false},
                                     TintCase{"OpaqueColoured", {200, 255, 120, 255}, true},
                                     TintCase{"OpaqueFaded", {255, 255, 255, 77}, true}),
                     testing::Values(SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888)),
    [](const auto& test) {
      return std::string(std::get<0>(test.param).name) +
             (std::get<1>(test.param) == SDL_PIXELFORMAT_ARGB8888 ? "_Argb" : "_Abgr");
    });

// All 65,536 pairs of source and target alpha come up once in each format; the colours are only
// sampled.
TEST(CanvasBlitKernels, EveryAlphaOverEveryTargetAlphaGivesSdlsPixels) {
  // One row per source alpha, one column per target pixel: alphas, colours and target alphas all vary.
  for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
    SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, format));
    SurfacePtr canvas(SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888));
    std::mt19937 random(11);
    // Stops at 24 bits, so a colour can never spill into the alpha byte it is combined with.
    std::uniform_int_distribution<std::uint32_t> colour(0, 0xffffff);
    for (int y = 0; y < 256; ++y) {
      auto* source = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(picture->pixels) + y * picture->pitch);
      auto* target = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(canvas->pixels) + y * canvas->pitch);
      for (int x = 0; x < 256; ++x) {
        // At row 128, column 64, a source of alpha 128 goes over a target of alpha 64.
        source[x] = static_cast<std::uint32_t>(y) << 24 | colour(random);
        target[x] = static_cast<std::uint32_t>(x) << 24 | colour(random);
      }
    }
    SurfacePtr expected = copyOf(*canvas);
    SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
    ASSERT_EQ(SDL_BlitSurface(picture.get(), nullptr, expected.get(), nullptr), 0);
    const auto* first = static_cast<const std::uint32_t*>(picture->pixels);
    // Row 0 is one long clear run and row 255 one long opaque run, so skipping and copying are
    // held against SDL here as well as blending.
    const PictureSpans spans(first, picture->pitch, 256, 256);
    CanvasFrame frame(*canvas);
    frame.blit({0, 0, 256, 256}, {first, picture->pitch, format == SDL_PIXELFORMAT_ABGR8888, &spans, nullptr},
               {0, 0, 256, 256}, {0, 0});
    frame.flush();
    // An EXPECT, so a mismatch in the first format still lets the second one run.
    EXPECT_EQ(std::memcmp(canvas->pixels, expected->pixels, static_cast<std::size_t>(canvas->pitch) * 256), 0)
        << (format == SDL_PIXELFORMAT_ARGB8888 ? "ARGB8888" : "ABGR8888");
  }
}

// Inside the picture the clear can show only in rows 3, 10, 17 and 24, from column 10 on, since
// coveringPicture makes everything else opaque. Around the picture it must show everywhere.
TEST(CanvasBlitKernels, AClearShowsOnlyWhereThePicturesOverItLetItThrough) {
  std::mt19937 random(5);
  for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888}) {
    SurfacePtr picture = coveringPicture(format, 40, 30, random);
    SurfacePtr canvas = randomCanvas(kCanvasWidth, kCanvasHeight, random);
    SurfacePtr expected = copyOf(*canvas);
    // The fill replaces all the random pixels, so any of them left on the canvas by the frame
    // would show up as a difference.
    ASSERT_EQ(SDL_FillRect(expected.get(), nullptr, 0xff203040), 0);
    SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect target{12, 5, 40, 30};
    ASSERT_EQ(SDL_BlitSurface(picture.get(), nullptr, expected.get(), &target), 0);

    const auto* first = static_cast<const std::uint32_t*>(picture->pixels);
    const PictureSpans spans(first, picture->pitch, 40, 30);
    CanvasFrame frame(*canvas);
    frame.fill(0xff203040);
    frame.blit({0, 0, kCanvasWidth, kCanvasHeight},
               {first, picture->pitch, format == SDL_PIXELFORMAT_ABGR8888, &spans, nullptr}, {0, 0, 40, 30}, {12, 5});
    frame.flush();
    EXPECT_EQ(std::memcmp(canvas->pixels, expected->pixels, static_cast<std::size_t>(canvas->pitch) * kCanvasHeight), 0);
  }
}

TEST(PictureSpans, SkipsLongClearRunsCopiesLongOpaqueRunsAndBlendsTheRest) {
  // 10 clear, 12 opaque, 3 half, 2 clear, 2 quarter, 9 opaque, 5 clear: the short clear run blends with the
  // see-through ones around it, and the clear runs at either end are left out.
  std::vector<std::uint32_t> row;
  // Each pair becomes that many pixels of one alpha, 43 in all; the colour is the same throughout,
  // so only alpha can separate the spans.
  for (const auto& [count, alpha] : std::vector<std::pair<int, std::uint32_t>>{
           {10, 0}, {12, 255}, {3, 128}, {2, 0}, {2, 64}, {9, 255}, {5, 0}}) {
    row.insert(row.end(), static_cast<std::size_t>(count), alpha << 24 | 0x123456);
  }
  // With a single row the pitch is never needed to reach another one, so 0 will do.
  const PictureSpans spans(row.data(), 0, static_cast<int>(row.size()), 1);
  // Must stop the test when it fails, as the lines below index three spans.
  ASSERT_EQ(spans.row(0).size(), 3u);
  EXPECT_EQ((std::tuple{spans.row(0)[0].start, spans.row(0)[0].length, spans.row(0)[0].opaque}), (std::tuple{10, 12, true}));
  // Starts after the 10 clear and 12 opaque pixels, and its 3 + 2 + 2 pixels include the short
  // clear run. The next span therefore starts at 29.
  EXPECT_EQ((std::tuple{spans.row(0)[1].start, spans.row(0)[1].length, spans.row(0)[1].opaque}), (std::tuple{22, 7, false}));
  EXPECT_EQ((std::tuple{spans.row(0)[2].start, spans.row(0)[2].length, spans.row(0)[2].opaque}), (std::tuple{29, 9, true}));
  EXPECT_FALSE(spans.opaque());

  // An alpha of 255 in every pixel is what makes a picture opaque as a whole; the colour, black
  // here, does not matter.
  const std::vector<std::uint32_t> solid(5, 0xff000000);
  EXPECT_TRUE(PictureSpans(solid.data(), 0, 5, 1).opaque());
}

}  // namespace
}  // namespace platform
