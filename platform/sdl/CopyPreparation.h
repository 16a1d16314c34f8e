#pragma once

#include "platform/core/Renderer.h"

namespace platform {

class SdlRenderer;
class Texture;

// A scene drawn for one picture's sake: each draw of the picture has the
// renderer make now the copy it would draw from (see SdlRenderer::prepareCopy),
// and nothing is drawn.
class CopyPreparation final : public Renderer {
 public:
  // Prepares texture's copies through renderer; both must outlive this object.
  CopyPreparation(SdlRenderer& renderer, const Texture& texture) : renderer_(renderer), texture_(texture) {}

  void drawRegion(const TextureRegion& region, const Rect& worldRect, Color4B tint) override;
  void fillRect(const Rect&, Color4B) override {}
  void pushClip(const Rect&) override {}
  void popClip() override {}

  // Whether a draw needs the whole picture rather than a copy.
  bool drawnWhole() const { return drawnWhole_; }

 private:
  SdlRenderer& renderer_;
  const Texture& texture_;
  bool drawnWhole_ = false;
};

}  // namespace platform
