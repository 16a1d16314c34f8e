#include "platform/web/PicturePreparation.h"

#include <algorithm>

#include "platform/core/Label.h"
#include "platform/core/Renderer.h"
#include "platform/core/Scene.h"
#include "platform/core/ShownFrame.h"
#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"
#include "platform/core/Texture.h"
#include "platform/web/WebPictureDecoder.h"

namespace platform {

namespace {

// The least work a frame does, however long the game took in it.
constexpr std::chrono::milliseconds kLeastShare{1};
// A band of rows is about this many bytes.
constexpr std::size_t kBandBytes = 256 << 10;

// The pictures a frame draws, each once, in the order it draws them.
class DrawnTextures final : public Renderer {
 public:
  void drawRegion(const TextureRegion& region, const Rect&, Color4B) override { add(region.texture); }
  void fillRect(const Rect&, Color4B) override {}
  void pushClip(const Rect&) override {}
  void popClip() override {}

  void add(const Texture* texture) {
    if (texture && std::find(textures.begin(), textures.end(), texture) == textures.end()) textures.push_back(texture);
  }

  std::vector<const Texture*> textures;
};

}  // namespace

bool PicturePreparation::step(const ShownFrame* shown, Stage& stage,
                              std::chrono::steady_clock::time_point frameStart) {
  // A frame over budget still does a little, so the pictures come even on a machine that is slow for the game.
  const auto until = std::max(frameStart + kFrameBudget, std::chrono::steady_clock::now() + kLeastShare);
  bytesThisFrame_ = 0;
  DrawnTextures drawn;
  if (shown) shown->replay(drawn);
  bool ready = true;
  for (const Texture* texture : drawn.textures) ready = prepare(*texture, until) && ready;

  Scene* prepared = stage.preparedScene();
  if (!prepared) return ready;
  DrawnTextures coming;
  prepared->walk([&coming](Node& node) {
    const auto* sprite = dynamic_cast<const Sprite*>(&node);
    const std::shared_ptr<Texture>* texture = sprite ? sprite->texture() : nullptr;
    if (texture && sprite->isVisibleOnScreen()) coming.add(texture->get());
  });
  for (const Texture* texture : coming.textures) prepare(*texture, until);
  prepared->walk([until](Node& node) {
    if (std::chrono::steady_clock::now() >= until) return;
    auto* label = dynamic_cast<Label*>(&node);
    if (label && label->isVisibleOnScreen()) label->prepareText();
  });
  return ready;
}

bool PicturePreparation::prepare(const Texture& texture, std::chrono::steady_clock::time_point until) {
  int left = upload_(texture, 0);
  if (left == 0) return true;
  // Not decoded and its upload not begun (which keeps the pixels while it goes on).
  if (texture.needsDecoding()) {
    switch (decoder_.state(texture.name())) {
      case WebPictureDecoder::State::Failed: return true;
      case WebPictureDecoder::State::Decoded:
        // Copying a sheet's pixels into the game takes a few milliseconds of its own.
        if (std::chrono::steady_clock::now() >= until) return false;
        texture.adoptPixels(decoder_.take(texture.name()));
        break;
      case WebPictureDecoder::State::NotAsked: decoder_.request(texture.name()); return false;
      case WebPictureDecoder::State::Decoding: return false;
    }
    if (texture.needsDecoding()) return false;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(std::max(1, texture.pixelWidth())) * 4;
  const int band = static_cast<int>(std::max<std::size_t>(1, kBandBytes / rowBytes));
  while (left > 0 && bytesThisFrame_ < kFrameBytes && std::chrono::steady_clock::now() < until) {
    left = upload_(texture, band);
    bytesThisFrame_ += static_cast<std::size_t>(band) * rowBytes;
  }
  return left == 0;
}

}  // namespace platform
