// A screenshot is written from the canvas's own pixels: the file is the one
// SDL_image writes from a converted copy, and the canvas is left as it was.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/SurfacePng.h"
#include "../platform/LogCapture.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Reads the file's raw bytes. A file that cannot be opened gives an empty vector, so two missing
// files would compare equal; the caller therefore checks that the result is not empty first.
std::vector<char> bytesOf(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Layout {
  const char* name;
  int padding;  // bytes after each row
};
// GoogleTest finds this by argument-dependent lookup and prints the name in failures instead of
// the struct's raw bytes.
void PrintTo(const Layout& each, std::ostream* out) { *out << each.name; }

class ScreenshotPng : public testing::TestWithParam<Layout> {
 protected:
  void SetUp() override { fs::create_directories(folder_); }
  void TearDown() override { fs::remove_all(folder_); }

  // A 37 x 23 ARGB8888 surface over buffer_ of pixels that differ in every channel, alpha included.
  SurfacePtr makeSurface() {
    // Tight rows take 37 * 4 = 148 bytes, padded ones 160. The padding must stay a multiple of 4,
    // since each row is written as 32-bit pixels.
    const int pitch = kWidth * 4 + GetParam().padding;
    // The filler stays in the row padding, so a stray write there shows when the whole buffer is
    // compared.
    buffer_.assign(static_cast<std::size_t>(pitch) * kHeight, 0xEE);
    for (int y = 0; y < kHeight; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(buffer_.data() + static_cast<std::ptrdiff_t>(y) * pitch);
      for (int x = 0; x < kWidth; ++x) {
        // Pixel (2, 3) gets alpha 17, red 22, green 15 and blue 11, that is 0x11160F0B.
        row[x] = static_cast<std::uint32_t>((x * 7 + y) & 0xff) << 24 | static_cast<std::uint32_t>(x * 11) << 16 |
                 static_cast<std::uint32_t>(y * 5) << 8 | static_cast<std::uint32_t>((x + y * 3) & 0xff);
      }
    }
    // SDL neither copies nor frees these pixels: buffer_ must outlive the surface and must not be
    // resized while it is in use.
    return SurfacePtr(
        SDL_CreateRGBSurfaceWithFormatFrom(buffer_.data(), kWidth, kHeight, 32, pitch, SDL_PIXELFORMAT_ARGB8888));
  }

  static constexpr int kWidth = 37;
  static constexpr int kHeight = 23;
  // The process id keeps test processes running at the same time from deleting each other's
  // folder.
  const fs::path folder_ = fs::temp_directory_path() / ("glacimo-screenshot-png-" + std::to_string(::getpid()));
  std::vector<std::uint8_t> buffer_;
};

TEST_P(ScreenshotPng, WritesTheFileSdlImageWritesAndLeavesTheCanvasAsItWas) {
  SurfacePtr surface = makeSurface();
  ASSERT_NE(surface, nullptr);
  const std::vector<std::uint8_t> before = buffer_;
  ASSERT_TRUE(savePngInPlace(*surface, (folder_ / "in-place.png").string()));
  // Checked before SDL_image touches the surface, so a change can only come from savePngInPlace.
  EXPECT_EQ(buffer_, before);
  ASSERT_EQ(IMG_SavePNG(surface.get(), (folder_ / "converted.png").string().c_str()), 0);
  const std::vector<char> written = bytesOf(folder_ / "in-place.png");
  EXPECT_FALSE(written.empty());
  EXPECT_EQ(written, bytesOf(folder_ / "converted.png"));

  SurfacePtr read(IMG_Load((folder_ / "in-place.png").string().c_str()));
  ASSERT_NE(read, nullptr);
  // The loaded picture may have another channel order, so it is converted before bytes are
  // compared.
  SurfacePtr argb(SDL_ConvertSurfaceFormat(read.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  ASSERT_NE(argb, nullptr);
  for (int y = 0; y < kHeight; ++y) {
    const auto* expected = buffer_.data() + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    const auto* got = static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch;
    // Only the 148 pixel bytes count; the two surfaces may have different pitches.
    ASSERT_TRUE(std::equal(expected, expected + kWidth * 4, got)) << "row " << y;
  }
}

TEST_P(ScreenshotPng, AFileThatCannotBeWrittenIsReportedAndTheCanvasKept) {
  SurfacePtr surface = makeSurface();
  ASSERT_NE(surface, nullptr);
  const std::vector<std::uint8_t> before = buffer_;
  LogCapture log;
  // The parent folder is never created, so the file cannot be opened.
  const std::string path = (folder_ / "no-such-folder" / "shot.png").string();
  EXPECT_FALSE(savePngInPlace(*surface, path));
  EXPECT_EQ(buffer_, before);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("cannot write screenshot " + path), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(RowLayouts, ScreenshotPng,
                         testing::Values(Layout{"TightRows", 0}, Layout{"PaddedRows", 12}),
                         [](const testing::TestParamInfo<Layout>& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace platform
