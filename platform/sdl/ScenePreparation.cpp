#include "platform/sdl/ScenePreparation.h"

#include <algorithm>

#include "platform/core/Label.h"
#include "platform/core/Scene.h"
#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"
#include "platform/core/Texture.h"

namespace platform {

ScenePreparation::~ScenePreparation() { stop(); }

void ScenePreparation::step(Stage& stage) {
  Scene* scene = stage.preparedScene();
  if (scene != preparing_) {
    stop();
    preparing_ = scene;
    if (scene) start(*scene);
  }
  if (!scene) return;
  const auto until = std::chrono::steady_clock::now() + kFrameBudget;
  handOverDecoded(until);
  drawTexts(*scene, until);
}

void ScenePreparation::start(Scene& scene) {
  // The pictures its first frame shows, largest first, in the same order every run, as a frame makes them.
  std::vector<std::shared_ptr<Texture>> textures;
  scene.walk([&textures](Node& node) {
    const auto* sprite = dynamic_cast<const Sprite*>(&node);
    const std::shared_ptr<Texture>* texture = sprite ? sprite->texture() : nullptr;
    if (!texture || !*texture || !(*texture)->needsDecoding() || !sprite->isVisibleOnScreen()) return;
    if (std::find(textures.begin(), textures.end(), *texture) == textures.end()) textures.push_back(*texture);
  });
  std::sort(textures.begin(), textures.end(), [](const auto& a, const auto& b) {
    const long areaA = static_cast<long>(a->pixelWidth()) * a->pixelHeight();
    const long areaB = static_cast<long>(b->pixelWidth()) * b->pixelHeight();
    return areaA != areaB ? areaA > areaB : a->name() < b->name();
  });
  std::vector<std::pair<std::shared_ptr<Texture>, Texture::Decoder>> work;
  for (auto& texture : textures) work.emplace_back(texture, texture->decoder());
  stopping_ = false;
  decoding_ = true;
  try {
    // The thread only runs copies of the decoders; the textures are touched on the main thread alone.
    worker_ = std::thread([this, work = std::move(work)] {
      for (const auto& [texture, decode] : work) {
        if (stopping_) break;
        std::shared_ptr<const PixelData> pixels = decode();
        const std::lock_guard lock(mutex_);
        finished_.push_back({texture, std::move(pixels)});
      }
      decoding_ = false;
    });
  } catch (const std::system_error&) {
    // Without a thread the scene's first frame decodes its pictures, as it always could.
    decoding_ = false;
  }
}

void ScenePreparation::stop() {
  stopping_ = true;
  if (worker_.joinable()) worker_.join();
  decoding_ = false;
  const std::lock_guard lock(mutex_);
  finished_.clear();
}

void ScenePreparation::handOverDecoded(std::chrono::steady_clock::time_point until) {
  std::vector<Decoded> ready;
  {
    const std::lock_guard lock(mutex_);
    ready.swap(finished_);
  }
  auto next = ready.begin();
  for (; next != ready.end() && std::chrono::steady_clock::now() < until; ++next) {
    next->texture->adoptPixels(std::move(next->pixels));
    upload_(*next->texture);
  }
  if (next == ready.end()) return;
  // The rest waits for the next frame, ahead of what the thread adds meanwhile.
  const std::lock_guard lock(mutex_);
  finished_.insert(finished_.begin(), std::make_move_iterator(next), std::make_move_iterator(ready.end()));
}

void ScenePreparation::drawTexts(Scene& scene, std::chrono::steady_clock::time_point until) {
  scene.walk([until](Node& node) {
    if (std::chrono::steady_clock::now() >= until) return;
    auto* label = dynamic_cast<Label*>(&node);
    if (label && label->isVisibleOnScreen()) label->prepareText();
  });
}

}  // namespace platform
