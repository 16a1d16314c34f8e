#include "platform/sdl/SdlRenderer.h"

#include <cmath>

#include "platform/core/Texture.h"
#include "platform/core/View.h"
#include "platform/services/Log.h"

namespace platform {

namespace {

// Pictures without any transparent pixel are copied without blending, which
// the software renderer does several times faster.
bool isOpaque(const PixelData& pixels) {
  for (std::size_t alpha = 3; alpha < pixels.rgba.size(); alpha += 4) {
    if (pixels.rgba[alpha] != 255) return false;
  }
  return true;
}

SDL_Texture* uploadPixels(SDL_Renderer* renderer, const PixelData& pixels) {
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
  if (!texture) return nullptr;
  SDL_UpdateTexture(texture, nullptr, pixels.rgba.data(), pixels.width * 4);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  return texture;
}

SDL_FRect sourceRect(const Rect& rect) { return {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height}; }

}  // namespace

// A picture uploaded to one SDL renderer. SDL frees a renderer's textures
// when the renderer goes, so the upload frees its texture only while the
// renderer it belongs to still exists.
struct TextureUpload {
  std::weak_ptr<SDL_Renderer> owner;
  SDL_Texture* texture = nullptr;
  bool opaque = false;

  TextureUpload(const SharedRenderer& renderer, SDL_Texture* uploaded, bool isOpaque)
      : owner(renderer), texture(uploaded), opaque(isOpaque) {}
  ~TextureUpload() {
    if (!owner.expired()) SDL_DestroyTexture(texture);
  }
  TextureUpload(const TextureUpload&) = delete;
  TextureUpload& operator=(const TextureUpload&) = delete;
};

SdlRenderer::SdlRenderer(SharedRenderer renderer, const View& view, float outputScale)
    : renderer_(std::move(renderer)), view_(view), outputScale_(outputScale) {}

SDL_FRect SdlRenderer::toPixels(const Rect& worldRect) const {
  // The world's top-left corner is the pixel rectangle's origin (pixels run y down).
  const Vec2 topLeft = view_.worldToFramePixel({worldRect.minX(), worldRect.maxY()}) * outputScale_;
  const Vec2 bottomRight = view_.worldToFramePixel({worldRect.maxX(), worldRect.minY()}) * outputScale_;
  return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

SDL_Texture* SdlRenderer::uploadOf(const Texture& texture) const {
  const TextureUpload* existing = uploadFor(texture);
  return existing ? existing->texture : nullptr;
}

const TextureUpload* SdlRenderer::uploadFor(const Texture& texture) const {
  const auto* existing = std::any_cast<std::shared_ptr<TextureUpload>>(&texture.backendData());
  if (existing && (*existing)->owner.lock() == renderer_) return existing->get();
  return nullptr;
}

const TextureUpload* SdlRenderer::uploaded(const Texture& texture) {
  if (const TextureUpload* existing = uploadFor(texture)) return existing;
  std::any& slot = texture.backendData();
  if (!texture.pixels()) return nullptr;
  SDL_Texture* made = uploadPixels(renderer_.get(), *texture.pixels());
  if (!made) {
    log("cannot upload picture %s: %s", texture.name().c_str(), SDL_GetError());
    slot.reset();
    return nullptr;
  }
  auto upload = std::make_shared<TextureUpload>(renderer_, made, isOpaque(*texture.pixels()));
  slot = upload;
  return upload.get();
}

void SdlRenderer::drawRegion(const TextureRegion& region, const Rect& worldRect, Color4B tint) {
  if (!region.texture || tint.a == 0 || clippedAway()) return;
  const TextureUpload* upload = uploaded(*region.texture);
  if (!upload) return;
  SDL_Texture* texture = upload->texture;
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  SDL_SetTextureBlendMode(texture, upload->opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const SDL_FRect target = toPixels(worldRect);
  if (!region.rotated) {
    const SDL_Rect source{static_cast<int>(std::lround(region.rect.origin.x)), static_cast<int>(std::lround(region.rect.origin.y)),
                          static_cast<int>(std::lround(region.rect.size.width)),
                          static_cast<int>(std::lround(region.rect.size.height))};
    SDL_RenderCopyF(renderer_.get(), texture, &source, &target);
    return;
  }
  // The sheet keeps this picture turned a quarter clockwise: copy its area
  // (width and height swapped) onto a box of swapped size around the target's
  // centre, and turn it a quarter back, anticlockwise.
  const SDL_FRect stored = sourceRect({region.rect.origin, {region.rect.size.height, region.rect.size.width}});
  const SDL_Rect source{static_cast<int>(std::lround(stored.x)), static_cast<int>(std::lround(stored.y)),
                        static_cast<int>(std::lround(stored.w)), static_cast<int>(std::lround(stored.h))};
  const float centreX = target.x + target.w / 2;
  const float centreY = target.y + target.h / 2;
  const SDL_FRect turned{centreX - target.h / 2, centreY - target.w / 2, target.h, target.w};
  SDL_RenderCopyExF(renderer_.get(), texture, &source, &turned, -90.0, nullptr, SDL_FLIP_NONE);
}

void SdlRenderer::fillRect(const Rect& worldRect, Color4B color) {
  if (color.a == 0 || clippedAway()) return;
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_.get(), color.r, color.g, color.b, color.a);
  const SDL_FRect target = toPixels(worldRect);
  SDL_RenderFillRectF(renderer_.get(), &target);
}

void SdlRenderer::pushClip(const Rect& worldRect) {
  clips_.push_back(clips_.empty() ? worldRect : clips_.back().intersection(worldRect));
  applyClip();
}

void SdlRenderer::popClip() {
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

void SdlRenderer::applyClip() {
  // An empty clip is kept out of SDL (which would read it as "no clip"): draws check clippedAway instead.
  if (clips_.empty() || clippedAway()) {
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    return;
  }
  const SDL_FRect pixels = toPixels(clips_.back());
  const int left = static_cast<int>(std::lround(pixels.x));
  const int top = static_cast<int>(std::lround(pixels.y));
  const SDL_Rect clip{left, top, static_cast<int>(std::lround(pixels.x + pixels.w)) - left,
                      static_cast<int>(std::lround(pixels.y + pixels.h)) - top};
  SDL_RenderSetClipRect(renderer_.get(), &clip);
}

void SdlRenderer::clear(Color4B color) {
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
  SDL_SetRenderDrawColor(renderer_.get(), color.r, color.g, color.b, color.a);
  SDL_RenderClear(renderer_.get());
  applyClip();
}

}  // namespace platform
