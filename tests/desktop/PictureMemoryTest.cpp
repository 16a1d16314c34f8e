// Pictures take memory only while they can be seen: decoded when first drawn,
// never for a draw that lands outside the canvas, and let go with the scene
// that showed them.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../platform/PictureFiles.h"
#include "DrawingFixture.h"
#include "platform/core/Sprite.h"
#include "platform/services/Log.h"
#include "tests/support/JpegBytes.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A real 3 x 2 PNG of distinct pixels, written with SDL_image.
void writeRealPng(const fs::path& path) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32));
  auto* bytes = static_cast<std::uint8_t*>(surface->pixels);
  // The values run from 0 to 230 in steps of 10 and so fit a byte; byte 5 is 50, which a test
  // below looks for. Filling 24 bytes in one run relies on rows of 12 bytes without padding.
  for (int index = 0; index < 3 * 2 * 4; ++index) bytes[index] = static_cast<std::uint8_t>(index * 10);
  // A failed assertion returns from this helper only; the calling test goes on.
  ASSERT_EQ(IMG_SavePNG(surface.get(), path.string().c_str()), 0);
}

class PictureMemory : public DrawingFixture {
 protected:
  void SetUp() override {
    // The process number in the name keeps test processes that run at the same time out of each
    // other's folder.
    folder_ = fs::temp_directory_path() / ("glacimo-picture-memory-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    setLogSink([this](const std::string& line) { logged_.push_back(line); });
  }
  void TearDown() override {
    // The sink captured this fixture, so it must go before the fixture does.
    setLogSink(nullptr);
    fs::remove_all(folder_);
  }
  int loggedContaining(const std::string& text) const {
    int count = 0;
    // Adds one for each line that holds the text, however often the text occurs in that line.
    for (const std::string& line : logged_) count += line.find(text) != std::string::npos;
    return count;
  }

  fs::path folder_;
  std::vector<std::string> logged_;
};

TEST_F(PictureMemory, AFileIsDecodedWhenFirstAskedForAndAgainAfterItsPixelsAreLetGo) {
  const fs::path path = folder_ / "picture.png";
  writeRealPng(path);
  const auto texture = loader_.loadFile(path.string());
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->pixelWidth(), 3);
  EXPECT_EQ(texture->pixelHeight(), 2);
  ASSERT_NE(texture->pixels(), nullptr);
  // A copy of the bytes, since the pixels themselves are let go below and then compared with it.
  const std::vector<std::uint8_t> first = texture->pixels()->rgba;
  EXPECT_EQ(first[5], 50);
  texture->releasePixels();
  // The pixels have to come from the file again here, so the file must stay in place as long as
  // the texture may be asked for them.
  ASSERT_NE(texture->pixels(), nullptr);
  EXPECT_EQ(texture->pixels()->rgba, first);
}

TEST_F(PictureMemory, AFileWhoseBodyCannotBeDecodedKeepsItsSizeDrawsNothingAndSaysSoOnce) {
  const fs::path path = folder_ / "header-only.png";
  // The size is known from the header alone, so loading succeeds and the failure shows only when
  // the pixels are asked for.
  picture_files::writePng(path, 8, 6);
  const auto texture = loader_.loadFile(path.string());
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->pixelWidth(), 8);
  EXPECT_EQ(texture->pixels(), nullptr);
  // The second ask fails as well, but must not add a second line to the log.
  EXPECT_EQ(texture->pixels(), nullptr);
  EXPECT_EQ(loggedContaining("cannot decode picture " + path.string()), 1);

  std::ofstream(folder_ / "not-a-picture.png") << "plain text";
  // Without a picture header there is no size to keep, so here loading itself fails and gives
  // null.
  EXPECT_EQ(loader_.loadFile((folder_ / "not-a-picture.png").string()), nullptr);
  EXPECT_EQ(loggedContaining("not-a-picture.png"), 1);
}

TEST_F(PictureMemory, AJpegFileDeclaringItsSizeAfterALongPreambleKeepsItsSize) {
  // The frame's header lies past the first part of the file read for it.
  const std::vector<char> bytes = jpeg_bytes::grey({.width = 24, .height = 16, .fillBytes = 100 * 1024});
  const fs::path path = folder_ / "long-preamble.jpg";
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const auto texture = loader_.loadFile(path.string());
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->pixelWidth(), 24);
  EXPECT_EQ(texture->pixelHeight(), 16);
}

TEST_F(PictureMemory, APictureDrawnOutsideTheCanvasIsNotDecoded) {
  makeStage(40, 40);
  int decodes = 0;
  // The decoder counts its calls in a local of the test, which therefore has to outlive any draw
  // of this texture.
  auto texture = std::make_shared<Texture>("counted", 4, 4, [&decodes]() {
    ++decodes;
    auto pixels = std::make_shared<PixelData>();
    pixels->width = 4;
    pixels->height = 4;
    pixels->rgba.assign(4 * 4 * 4, 255);
    return std::shared_ptr<const PixelData>(std::move(pixels));
  });
  auto sprite = Sprite::createWithTexture(texture);
  // The reference stays usable after the move below, because the scene then owns the same sprite.
  Sprite& shown = *sprite;
  // A picture 4 pixels wide at x 70 lies wholly beyond the 40 pixel canvas.
  sprite->setPosition(70, 20);
  stage_->runningScene()->addChild(std::move(sprite));
  draw();
  EXPECT_EQ(decodes, 0);
  shown.setPosition(20, 20);
  draw();
  // The second draw has to reuse the pixels of the first, which leaves the count at 1.
  draw();
  EXPECT_EQ(decodes, 1);
  EXPECT_TRUE(near(canvas_->pixelAt(20, 20), {255, 255, 255, 255}));
}

TEST_F(PictureMemory, AReplacedScenesPicturesLeaveTheCacheAndTheShownOnesStay) {
  makeStage(40, 40);
  writeRealPng(folder_ / "splash.png");
  writeRealPng(folder_ / "kept.png");
  stage_->resources().setSearchPaths({folder_.string()});
  // This pointer is what keeps the picture in use, as no scene shows it.
  auto kept = stage_->textures().textureForFile("kept.png");
  auto first = Scene::create();
  first->addChild(Sprite::create("splash.png"));
  stage_->replaceScene(std::move(first));
  stage_->stepFrame(1.0f / 60);
  // Held weakly, and the pointer returned by the call is dropped at once, so the test does not
  // itself keep the picture alive.
  std::weak_ptr<Texture> splashAlive = stage_->textures().textureForFile("splash.png");
  ASSERT_FALSE(splashAlive.expired());

  stage_->replaceScene(Scene::create());
  stage_->stepFrame(1.0f / 60);
  EXPECT_TRUE(splashAlive.expired()) << "the splash's picture outlived its scene";
  // The same pointer comes back, so the picture was found in the cache and not loaded a second
  // time.
  EXPECT_EQ(stage_->textures().textureForFile("kept.png"), kept);
}

}  // namespace
}  // namespace platform
