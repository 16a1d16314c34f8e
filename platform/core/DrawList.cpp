/*
 * Records draw calls and plays them back on another renderer in the order they came. Each call
 * becomes one Draw, with the fields its kind doesn't use set to fixed values, so comparing two
 * lists depends on nothing left over.
 */
#include "platform/core/DrawList.h"

#include "platform/core/Texture.h"

namespace platform {

void DrawList::drawRegion(const TextureRegion& region, const Rect& worldRect, Color4B tint) {
  // Copied now, so that comparing lists later never has to read the texture; no texture counts as
  // 0.
  const std::uint64_t serial = region.texture ? region.texture->serial() : 0;
  draws_.push_back({Kind::Region, region.rotated, tint, region.texture, serial, region.rect, worldRect});
}

void DrawList::fillRect(const Rect& worldRect, Color4B color) {
  draws_.push_back({Kind::Fill, false, color, nullptr, 0, {}, worldRect});
}

void DrawList::pushClip(const Rect& worldRect) { draws_.push_back({Kind::PushClip, false, {}, nullptr, 0, {}, worldRect}); }

void DrawList::popClip() { draws_.push_back({Kind::PopClip, false, {}, nullptr, 0, {}, {}}); }

void DrawList::replay(Renderer& renderer) const {
  for (const Draw& draw : draws_) {
    switch (draw.kind) {
      case Kind::Region: renderer.drawRegion({draw.texture, draw.source, draw.rotated}, draw.world, draw.tint); break;
      case Kind::Fill: renderer.fillRect(draw.world, draw.tint); break;
      case Kind::PushClip: renderer.pushClip(draw.world); break;
      case Kind::PopClip: renderer.popClip(); break;
    }
  }
}

}  // namespace platform
