#include "platform/sdl/SdlRenderer.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "platform/core/Texture.h"
#include "platform/core/View.h"
#include "platform/sdl/CanvasFrame.h"
#include "platform/sdl/DrawnPictures.h"
#include "platform/sdl/OutputPixels.h"
#include "platform/sdl/PictureSpans.h"
#include "platform/sdl/RendererTexture.h"
#include "platform/sdl/ScaledCopies.h"
#include "platform/sdl/TextureUpload.h"
#include "platform/services/Log.h"

namespace platform {

namespace {

// Whether no pixel of rows [first, end) lets anything through. Pictures
// without any transparent pixel are copied without blending, which the
// software renderer does several times faster.
bool rowsOpaque(const PixelData& pixels, int first, int end) {
  const std::size_t stop = static_cast<std::size_t>(end) * pixels.width * 4;
  for (std::size_t alpha = static_cast<std::size_t>(first) * pixels.width * 4 + 3; alpha < stop; alpha += 4) {
    if (pixels.rgba[alpha] != 255) return false;
  }
  return true;
}

// The region's area as the texture stores it: width and height swapped when turned.
SDL_Rect storedArea(const TextureRegion& region) {
  const Rect& area = region.rect;
  if (!region.rotated) return wholePixels(area.origin.x, area.origin.y, area.size.width, area.size.height);
  return wholePixels(area.origin.x, area.origin.y, area.size.height, area.size.width);
}

void prepare(SDL_Texture* texture, Color4B tint, SDL_BlendMode blend) {
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);
  SDL_SetTextureBlendMode(texture, blend);
}

bool isSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The canvas blits match SDL's arithmetic where SDL blends with its MMX
// blits, on x86; elsewhere SDL draws everything.
bool blittable(const SDL_Surface& canvas) {
  const bool sameLayouts = SDL_PIXELFORMAT_RGBA32 == SDL_PIXELFORMAT_ABGR8888;
  return sameLayouts && SDL_HasMMX() && canvas.format->format == SDL_PIXELFORMAT_ARGB8888;
}

// Whether area lies wholly inside a picture of width x height pixels.
bool inside(const SDL_Rect& area, int width, int height) {
  return area.x >= 0 && area.y >= 0 && area.x + area.w <= width && area.y + area.h <= height;
}

}  // namespace

SdlRenderer::SdlRenderer(SharedRenderer renderer, const View& view, float outputScale, DrawnPictures* pictures)
    : renderer_(std::move(renderer)),
      view_(view),
      outputScale_(outputScale),
      software_(isSoftware(renderer_.get())),
      pictures_(pictures) {}

SdlRenderer::SdlRenderer(SharedRenderer canvasRenderer, CanvasFrame& frame, const View& view, DrawnPictures* pictures,
                         float outputScale)
    : SdlRenderer(std::move(canvasRenderer), view, outputScale, pictures) {
  if (software_ && blittable(frame.canvas())) frame_ = &frame;
  deferring_ = frame_ != nullptr;
  if (frame_) limit_ = SDL_Rect{0, 0, frame.canvas().w, frame.canvas().h};
  applyClip();
}

SDL_FRect SdlRenderer::toPixels(const Rect& worldRect) const { return outputPixels(view_, outputScale_, worldRect); }

void SdlRenderer::uploadAhead(const Texture& texture) { uploadAhead(texture, std::numeric_limits<int>::max()); }

int SdlRenderer::uploadAhead(const Texture& texture, int rows) {
  if (software_) return 0;
  if (rows <= 0) return rowsToUpload(texture);
  TextureUpload& upload = uploaded(texture);
  uploadRows(upload, texture, rows);
  return rowsToUpload(upload, texture);
}

int SdlRenderer::rowsToUpload(const Texture& texture) const {
  if (software_) return 0;
  const TextureUpload* upload = uploadFor(texture);
  return upload ? rowsToUpload(*upload, texture) : texture.pixelHeight();
}

int SdlRenderer::rowsToUpload(const TextureUpload& upload, const Texture& texture) {
  if (!upload.texture) return texture.pixelHeight();
  return upload.uploading ? upload.uploading->height - upload.rowsUploaded : 0;
}

bool SdlRenderer::prepareCopy(const TextureRegion& region, const Rect& worldRect) {
  if (!software_ || !region.texture) return false;
  const SDL_Rect pixels = wholePixels(toPixels(worldRect));
  if (pixels.w <= 0 || pixels.h <= 0) return true;
  if (!drawsFromCopy(region, pixels)) return false;
  TextureUpload& upload = uploaded(*region.texture);
  const ScaledCopyKey key{storedArea(region), region.rotated, pixels.w, pixels.h};
  if (upload.scaled.find(key)) return true;
  const PixelData* picture = region.texture->pixels().get();
  return picture && upload.scaled.copyOf(*picture, key) != nullptr;
}

void SdlRenderer::letGoOfCopiedPixels(const Texture& texture) {
  TextureUpload* upload = uploadFor(texture);
  if (!upload || upload->pixels || upload->pixelsLetGo) return;
  texture.releasePixels();
  upload->pixelsLetGo = true;
}

SDL_Texture* SdlRenderer::uploadOf(const Texture& texture) const {
  const TextureUpload* existing = uploadFor(texture);
  return existing && existing->texture ? existing->texture->get() : nullptr;
}

std::size_t SdlRenderer::scaledCopiesOf(const Texture& texture) const {
  const TextureUpload* existing = uploadFor(texture);
  return existing ? existing->scaled.size() : 0;
}

TextureUpload* SdlRenderer::uploadFor(const Texture& texture) const {
  auto* existing = std::any_cast<std::shared_ptr<TextureUpload>>(&texture.backendData());
  if (existing && (*existing)->owner.lock() == renderer_) return existing->get();
  return nullptr;
}

TextureUpload& SdlRenderer::uploaded(const Texture& texture) {
  TextureUpload* upload = uploadFor(texture);
  if (!upload) {
    std::any& slot = texture.backendData();
    slot.reset();
    // Nothing is decoded yet: a canvas may draw only copies of the picture's areas.
    auto made = std::make_shared<TextureUpload>();
    made->owner = renderer_;
    slot = made;
    if (pictures_) pictures_->add(texture, made);
    upload = made.get();
  }
  if (pictures_) upload->lastDrawn = pictures_->frame();
  return *upload;
}

SDL_Texture* SdlRenderer::sdlTextureOf(TextureUpload& upload, const Texture& texture) {
  return uploadRows(upload, texture, std::numeric_limits<int>::max()) ? upload.texture->get() : nullptr;
}

bool SdlRenderer::uploadRows(TextureUpload& upload, const Texture& texture, int rows) {
  if (!upload.texture) {
    if (!texture.pixels()) return false;
    const PixelData& pixels = *texture.pixels();
    SDL_Texture* made =
        SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
    if (!made) {
      log("cannot upload picture %s: %s", texture.name().c_str(), SDL_GetError());
      return false;
    }
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    upload.texture.emplace(renderer_, made);
    upload.uploading = texture.pixels();
    upload.rowsUploaded = 0;
    upload.opaque = true;
  }
  if (!upload.uploading) return true;
  const PixelData& pixels = *upload.uploading;
  const int first = upload.rowsUploaded;
  const int end = pixels.height - first > rows ? first + rows : pixels.height;
  if (end > first) {
    const SDL_Rect band{0, first, pixels.width, end - first};
    SDL_UpdateTexture(upload.texture->get(), &band, pixels.rgba.data() + static_cast<std::size_t>(first) * pixels.width * 4,
                      pixels.width * 4);
    upload.opaque = upload.opaque && rowsOpaque(pixels, first, end);
    upload.rowsUploaded = end;
  }
  if (end < pixels.height) return true;
  upload.uploading.reset();
  // A graphics card's upload is drawn at every size, so it is the one copy of the picture kept.
  if (!software_) texture.releasePixels();
  return true;
}

bool SdlRenderer::makeMissingCopies() {
  deferring_ = false;
  missing_.make();
  return std::exchange(drawAgain_, false);
}

void SdlRenderer::drawRegion(const TextureRegion& region, const Rect& worldRect, Color4B tint) {
  if (!region.texture || tint.a == 0 || clippedAway_) return;
  SDL_FRect target = toPixels(worldRect);
  // SDL's software renderer cuts a fractional box down to whole pixels on
  // its own, origin and size apart, which leaves a seam between pictures
  // that meet. Every picture lands on the box its rounded edges give.
  const SDL_Rect pixels = wholePixels(target);
  // A picture wholly outside a canvas's clip is not even decoded.
  if (frame_ && !SDL_HasIntersection(&pixels, &canvasClip_)) return;
  TextureUpload& upload = uploaded(*region.texture);
  if (software_) {
    if (pixels.w <= 0 || pixels.h <= 0) return;
    if (drawFromCopy(upload, region, pixels, tint)) return;
    // Pictures drawn whole are decoded when the frame is drawn again, once
    // the sheets decoded for copies have been let go, so no two overlap.
    if (deferring_ && region.texture->needsDecoding()) {
      drawAgain_ = true;
      return;
    }
    if (blitAtOwnSize(upload, region, pixels, tint)) return;
    target = {static_cast<float>(pixels.x), static_cast<float>(pixels.y), static_cast<float>(pixels.w),
              static_cast<float>(pixels.h)};
  }
  SDL_Texture* texture = sdlTextureOf(upload, *region.texture);
  if (!texture) return;
  beforeSdlDraw();
  prepare(texture, tint, upload.opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  const SDL_Rect source = storedArea(region);
  if (!region.rotated) {
    SDL_RenderCopyF(renderer_.get(), texture, &source, &target);
    return;
  }
  // The sheet keeps this picture turned a quarter clockwise: copy its area
  // onto a box of swapped size around the target's centre, and turn it a
  // quarter back, anticlockwise.
  const float centreX = target.x + target.w / 2;
  const float centreY = target.y + target.h / 2;
  const SDL_FRect turned{centreX - target.h / 2, centreY - target.w / 2, target.h, target.w};
  SDL_RenderCopyExF(renderer_.get(), texture, &source, &turned, -90.0, nullptr, SDL_FLIP_NONE);
}

bool SdlRenderer::drawsFromCopy(const TextureRegion& region, const SDL_Rect& pixels) const {
  const SDL_Rect source = storedArea(region);
  if (region.rotated || source.w != pixels.w || source.h != pixels.h) return true;
  // An upright area at its own size: a canvas cuts a sheet's area out, so the
  // sheet need not stay decoded; a whole picture is blitted as it is.
  const int width = region.texture->pixelWidth();
  const int height = region.texture->pixelHeight();
  const bool isWhole = source.x == 0 && source.y == 0 && source.w == width && source.h == height;
  return frame_ && !isWhole && inside(source, width, height);
}

bool SdlRenderer::drawFromCopy(TextureUpload& upload, const TextureRegion& region, const SDL_Rect& pixels,
                               Color4B tint) {
  if (!drawsFromCopy(region, pixels)) return false;
  const ScaledCopyKey key{storedArea(region), region.rotated, pixels.w, pixels.h};
  std::shared_ptr<ScaledCopies::Copy> copy = upload.scaled.find(key);
  if (!copy) {
    if (deferring_ && region.texture->needsDecoding()) {
      // Made with the frame's other copies of this picture from one decode, then drawn again.
      missing_.add(*region.texture, upload, key);
      drawAgain_ = true;
      return true;
    }
    const PixelData* picture = region.texture->pixels().get();
    if (!picture) return false;
    copy = upload.scaled.copyOf(*picture, key);
  }
  if (!copy) return false;
  if (frame_) {
    const SDL_Surface& scaled = *copy->picture;
    frame_->blit(canvasClip_, {static_cast<const std::uint32_t*>(scaled.pixels), scaled.pitch, copy->abgr, &copy->spans, copy},
                 {0, 0, scaled.w, scaled.h}, {pixels.x, pixels.y}, tint);
    return true;
  }
  SDL_Texture* texture = ScaledCopies::textureOf(renderer_, *copy);
  if (!texture) return false;
  beforeSdlDraw();
  // A sheet as a whole has transparent pixels, but many of its areas have none.
  prepare(texture, tint, copy->spans.opaque() && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(renderer_.get(), texture, nullptr, &pixels);
  return true;
}

bool SdlRenderer::blitAtOwnSize(TextureUpload& upload, const TextureRegion& region, const SDL_Rect& pixels,
                                Color4B tint) {
  const SDL_Rect source = storedArea(region);
  if (!frame_ || region.rotated || source.w != pixels.w || source.h != pixels.h) return false;
  // A canvas blits from the pixels themselves.
  if (!upload.pixels) upload.pixels = region.texture->pixels();
  const PixelData* picture = upload.pixels.get();
  if (!picture || !inside(source, picture->width, picture->height)) return false;
  const auto* first = reinterpret_cast<const std::uint32_t*>(picture->rgba.data());
  const std::ptrdiff_t pitch = static_cast<std::ptrdiff_t>(picture->width) * 4;
  if (!upload.spans) upload.spans.emplace(first, pitch, picture->width, picture->height);
  // The held blit keeps the upload, and with it the pixels and spans, until it lands.
  const std::shared_ptr<const void> owner(*std::any_cast<std::shared_ptr<TextureUpload>>(&region.texture->backendData()),
                                          &upload);
  frame_->blit(canvasClip_, {first, pitch, true, &*upload.spans, owner}, source, {pixels.x, pixels.y}, tint);
  return true;
}

void SdlRenderer::fillRect(const Rect& worldRect, Color4B color) {
  if (color.a == 0 || clippedAway_) return;
  beforeSdlDraw();
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_.get(), color.r, color.g, color.b, color.a);
  const SDL_FRect target = toPixels(worldRect);
  SDL_RenderFillRectF(renderer_.get(), &target);
}

void SdlRenderer::pushClip(const Rect& worldRect) {
  clips_.push(worldRect);
  applyClip();
}

void SdlRenderer::popClip() {
  clips_.pop();
  applyClip();
}

void SdlRenderer::limitTo(const SDL_Rect& area) {
  if (!frame_) return;
  const SDL_Rect canvas{0, 0, frame_->canvas().w, frame_->canvas().h};
  SDL_Rect inside{};
  if (!SDL_IntersectRect(&area, &canvas, &inside)) inside = {};
  limit_ = inside;
  applyClip();
}

void SdlRenderer::applyClip() {
  const Rect* const innermost = clips_.current();
  const SDL_Rect clip = innermost ? wholePixels(toPixels(*innermost)) : limit_.value_or(SDL_Rect{});
  // A clip without a whole pixel in it is kept out of SDL (which would read it as "no clip"): draws check clippedAway_.
  clippedAway_ = innermost && (innermost->size.width <= 0 || clip.w <= 0 || clip.h <= 0);
  if (limit_) {
    // The clip drawn within: the canvas's pixels it allows, inside the area drawn.
    clippedAway_ = clippedAway_ || !SDL_IntersectRect(&clip, &*limit_, &canvasClip_);
    SDL_RenderSetClipRect(renderer_.get(), clippedAway_ ? nullptr : &canvasClip_);
    return;
  }
  if (!innermost || clippedAway_) {
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    return;
  }
  SDL_RenderSetClipRect(renderer_.get(), &clip);
}

void SdlRenderer::beforeSdlDraw() {
  if (frame_) frame_->flush();
}

void SdlRenderer::clear(Color4B color) {
  if (frame_) {
    frame_->fill(SDL_MapRGBA(frame_->canvas().format, color.r, color.g, color.b, color.a), *limit_);
    return;
  }
  SDL_RenderSetClipRect(renderer_.get(), nullptr);
  SDL_SetRenderDrawColor(renderer_.get(), color.r, color.g, color.b, color.a);
  SDL_RenderClear(renderer_.get());
  applyClip();
}

}  // namespace platform
