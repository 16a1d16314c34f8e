#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>

namespace platform {

// Owning handles of SDL objects: each frees its object with the matching SDL call.
struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
  void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
// Only for a texture freed before its renderer; see RendererTexture otherwise.
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, SdlDeleter>;
using MusicPtr = std::unique_ptr<Mix_Music, SdlDeleter>;

// Renderers are shared so that textures uploaded to one can tell whether it still exists.
using SharedRenderer = std::shared_ptr<SDL_Renderer>;
inline SharedRenderer shareRenderer(SDL_Renderer* renderer) {
  if (!renderer) return nullptr;
  return SharedRenderer(renderer, SdlDeleter{});
}

}  // namespace platform
