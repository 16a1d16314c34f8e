// What no frame has drawn for a while is let go (uploads, copies, decoded
// pixels), and a picture drawn again is decoded anew and looks the same;
// what every frame draws stays as it is.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DrawingFixture.h"
#include "platform/core/Sprite.h"
#include "platform/sdl/DrawnPictures.h"
#include "platform/sdl/SdlRenderer.h"

namespace platform {
namespace {

constexpr int kFrame = 32;

// A painted picture that decodes its pixels anew on every ask, counting the decodes.
struct DecodedPicture {
  explicit DecodedPicture(Color4B colour) {
    const std::shared_ptr<const PixelData> pixels =
        DrawingFixture::paint(4, 4, [colour](int x, int y) {
          return Color4B{colour.r, colour.g, static_cast<std::uint8_t>(40 * x + 30 * y), colour.a};
        })->pixels();
    texture = std::make_shared<Texture>("decoded", 4, 4, [pixels, counter = decodes] {
      ++*counter;
      return std::make_shared<const PixelData>(*pixels);
    });
  }

  std::shared_ptr<int> decodes = std::make_shared<int>(0);
  std::shared_ptr<Texture> texture;
};

class IdlePictures : public DrawingFixture {
 protected:
  void SetUp() override { makeStage(kFrame, kFrame); }

  Sprite& place(const std::shared_ptr<Texture>& texture, float x, float y, float scale) {
    auto sprite = Sprite::create();
    sprite->setSpriteFrame(SpriteFrame::wholeTexture(texture));
    sprite->setPosition(x, y);
    sprite->setScale(scale);
    Sprite& placed = *sprite;
    stage_->runningScene()->addChild(std::move(sprite));
    return placed;
  }

  void drawFrames(std::uint64_t frames) {
    for (std::uint64_t frame = 0; frame < frames; ++frame) draw();
  }

  std::vector<std::uint32_t> pixels() {
    std::vector<std::uint32_t> all;
    for (int y = 0; y < kFrame; ++y) {
      for (int x = 0; x < kFrame; ++x) {
        const Color4B c = canvas_->pixelAt(x, y);
        all.push_back(static_cast<std::uint32_t>(c.r) << 24 | c.g << 16 | c.b << 8 | c.a);
      }
    }
    return all;
  }

  std::size_t copiesOf(const Texture& texture) {
    return SdlRenderer(canvas_->renderer(), *stage_->view()).scaledCopiesOf(texture);
  }
};

TEST_F(IdlePictures, APictureNotDrawnForAWhileIsLetGoAndDrawsTheSameWhenShownAgain) {
  const DecodedPicture left({255, 0, 0, 255});
  const DecodedPicture always({0, 255, 0, 200});
  // Drawn whole at its own size, from pixels only the texture holds: a label's, say.
  const auto painted = paint(4, 4, [](int x, int y) {
    return Color4B{0, static_cast<std::uint8_t>(50 * y), static_cast<std::uint8_t>(60 * x), 255};
  });
  Sprite& leaving = place(left.texture, 8, 8, 2);
  Sprite& leavingToo = place(painted, 24, 24, 1);
  place(always.texture, 24, 8, 2);
  draw();
  const std::vector<std::uint32_t> shown = pixels();
  ASSERT_EQ(copiesOf(*left.texture), 1u);

  leaving.setVisible(false);
  leavingToo.setVisible(false);
  drawFrames(DrawnPictures::kIdleFrames - DrawnPictures::kLookEvery);
  EXPECT_EQ(copiesOf(*left.texture), 1u) << "let go too early";

  drawFrames(2 * DrawnPictures::kLookEvery);
  EXPECT_EQ(copiesOf(*left.texture), 0u);
  EXPECT_TRUE(left.texture->needsDecoding());
  EXPECT_FALSE(painted->backendData().has_value());
  EXPECT_NE(painted->pixels(), nullptr) << "the only copy of a picture that cannot be decoded again is kept";
  EXPECT_EQ(copiesOf(*always.texture), 1u);
  EXPECT_EQ(*always.decodes, 1);

  leaving.setVisible(true);
  leavingToo.setVisible(true);
  draw();
  EXPECT_EQ(pixels(), shown);
  EXPECT_EQ(*left.decodes, 2);
  EXPECT_EQ(*always.decodes, 1);
}

// A renderer without a canvas (a window's) keeps an upload of each picture;
// it goes with the frames that do not draw it, and with the renderer's pictures.
TEST_F(IdlePictures, AnUploadGoesWhenIdleOrWhenItsRendererStopsKeepingPictures) {
  const DecodedPicture picture({255, 255, 0, 255});
  const TextureRegion whole{picture.texture.get(), {{0, 0}, {4, 4}}, false};
  const auto drawIn = [&](DrawnPictures& pictures) {
    SdlRenderer renderer(canvas_->renderer(), *stage_->view(), 1, &pictures);
    renderer.drawRegion(whole, {{4, 4}, {4, 4}}, {255, 255, 255, 255});
    pictures.endFrame();
  };
  const auto uploaded = [&] { return SdlRenderer(canvas_->renderer(), *stage_->view()).uploadOf(*picture.texture); };

  {
    DrawnPictures pictures(2);
    drawIn(pictures);
    ASSERT_NE(uploaded(), nullptr);
    for (std::uint64_t frame = 1; frame < DrawnPictures::kLookEvery; ++frame) pictures.endFrame();
    EXPECT_EQ(uploaded(), nullptr);
    EXPECT_EQ(pictures.size(), 0u);

    drawIn(pictures);
    EXPECT_NE(uploaded(), nullptr);
    EXPECT_EQ(*picture.decodes, 2);
  }
  EXPECT_EQ(uploaded(), nullptr);
  EXPECT_FALSE(picture.texture->backendData().has_value());
}

}  // namespace
}  // namespace platform
