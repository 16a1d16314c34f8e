/*
 * Turns each draw call into one entry of draws, stamped with the clip in force at that moment.
 */
#include "platform/testing/RecordingRenderer.h"

#include "platform/core/Texture.h"

namespace platform {

void RecordingRenderer::drawRegion(const TextureRegion& region, const Rect& worldRect, Color4B tint) {
  // A region without a texture is named "?", since an empty name marks a fill.
  draws.push_back({region.texture ? region.texture->name() : "?", region.rect, region.rotated, worldRect, tint,
                   currentClip()});
}

void RecordingRenderer::fillRect(const Rect& worldRect, Color4B color) {
  draws.push_back({"", {}, false, worldRect, color, currentClip()});
}

void RecordingRenderer::pushClip(const Rect& worldRect) {
  clips_.push(worldRect);
}

void RecordingRenderer::popClip() {
  clips_.pop();
}

}  // namespace platform
