/*
 * Keeps scaled or cut-out areas of one picture for reuse, within a limit on both their number and
 * their total pixels. copyOf returns a kept copy or makes one, dropping the least recently used to
 * fit it; textureOf uploads a copy for a renderer on demand. uses_ is the clock that orders the
 * copies by age.
 */
#include "platform/sdl/ScaledCopies.h"

#include <algorithm>
#include <cstddef>

#include "platform/sdl/ScaledPicture.h"

namespace platform {

namespace {

std::int64_t pixelCount(const ScaledCopyKey& key) { return static_cast<std::int64_t>(key.width) * key.height; }

}  // namespace

std::shared_ptr<ScaledCopies::Copy> ScaledCopies::find(const ScaledCopyKey& key) {
  ++uses_;
  const auto found = std::find_if(copies_.begin(), copies_.end(), [&](const auto& copy) { return copy->key == key; });
  if (found == copies_.end()) return nullptr;
  (*found)->lastUse = uses_;
  return *found;
}

std::shared_ptr<ScaledCopies::Copy> ScaledCopies::copyOf(const PixelData& pixels, const ScaledCopyKey& key) {
  if (auto found = find(key)) return found;
  const std::int64_t size = pixelCount(key);
  // Refused before any work: even with every other copy dropped it would not fit.
  if (size > kMaxPixels) return nullptr;
  // An upright area at its own size is cut out as it is, to blend exactly as the whole picture does.
  const bool cut = !key.rotated && key.source.w == key.width && key.source.h == key.height;
  SurfacePtr scaled = cut ? cutOut(pixels, key.source) : scaledPicture(pixels, key.source, key.rotated, key.width, key.height);
  if (!scaled) return nullptr;
  // Comes after the copy is made, so a failure drops nothing.
  makeRoomFor(size);
  pixels_ += size;
  // Reads the pixels before the surface is moved into the Copy below.
  PictureSpans spans(static_cast<const std::uint32_t*>(scaled->pixels), scaled->pitch, scaled->w, scaled->h);
  copies_.push_back(std::make_shared<Copy>(Copy{key, std::move(scaled), cut, std::move(spans), std::nullopt, uses_}));
  return copies_.back();
}

SDL_Texture* ScaledCopies::textureOf(const SharedRenderer& renderer, Copy& copy) {
  // A texture works only with the renderer that made it, so another renderer's is replaced.
  if (copy.texture && copy.texture->belongsTo(renderer)) return copy.texture->get();
  const SDL_Surface& picture = *copy.picture;
  RendererTexture texture(renderer, SDL_CreateTexture(renderer.get(), picture.format->format, SDL_TEXTUREACCESS_STATIC,
                                                      picture.w, picture.h));
  // On failure the copy keeps what it had, and the next call tries again.
  if (!texture.get() || SDL_UpdateTexture(texture.get(), nullptr, picture.pixels, picture.pitch) != 0) return nullptr;
  copy.texture = std::move(texture);
  return copy.texture->get();
}

void ScaledCopies::makeRoomFor(std::int64_t pixels) {
  // Dropping a copy releases only this list's share; a caller still holding one can go on using
  // it.
  while (!copies_.empty() && (copies_.size() >= kMaxCopies || pixels_ + pixels > kMaxPixels)) {
    const auto oldest = std::min_element(copies_.begin(), copies_.end(),
                                         [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
    pixels_ -= pixelCount((*oldest)->key);
    copies_.erase(oldest);
  }
}

}  // namespace platform
