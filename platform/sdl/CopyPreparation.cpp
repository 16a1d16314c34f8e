/*
 * Asks the renderer for copies of one picture's visible draws.
 */
#include "platform/sdl/CopyPreparation.h"

#include "platform/sdl/SdlRenderer.h"

namespace platform {

void CopyPreparation::drawRegion(const TextureRegion& region, const Rect& worldRect, Color4B tint) {
  if (region.texture != &texture_ || tint.a == 0) return;
  // Called first, so later draws still prepare after a refusal.
  drawnWhole_ = !renderer_.prepareCopy(region, worldRect) || drawnWhole_;
}

}  // namespace platform
