#pragma once

#include <memory>
#include <utility>

#include "platform/sdl/SdlHandles.h"

namespace platform {

// A texture made by one SDL renderer. SDL frees a renderer's textures when
// the renderer goes, so this frees its texture only while that renderer
// still exists.
class RendererTexture {
 public:
  RendererTexture(const SharedRenderer& owner, SDL_Texture* texture) : owner_(owner), texture_(texture) {}
  ~RendererTexture() {
    if (texture_ && !owner_.expired()) SDL_DestroyTexture(texture_);
  }
  RendererTexture(RendererTexture&& other) noexcept
      : owner_(std::move(other.owner_)), texture_(std::exchange(other.texture_, nullptr)) {}
  RendererTexture& operator=(RendererTexture&& other) noexcept {
    std::swap(owner_, other.owner_);
    std::swap(texture_, other.texture_);
    return *this;
  }
  RendererTexture(const RendererTexture&) = delete;
  RendererTexture& operator=(const RendererTexture&) = delete;

  SDL_Texture* get() const { return texture_; }
  bool belongsTo(const SharedRenderer& renderer) const { return owner_.lock() == renderer; }

 private:
  std::weak_ptr<SDL_Renderer> owner_;
  SDL_Texture* texture_;
};

}  // namespace platform
