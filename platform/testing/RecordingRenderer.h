#pragma once

#include <string>
#include <vector>

#include "platform/core/ClipStack.h"
#include "platform/core/Renderer.h"

namespace platform {

// A renderer that lists what it was asked to draw, in order.
class RecordingRenderer : public Renderer {
 public:
  struct Draw {
    std::string textureName;  // empty for a filled rectangle
    Rect region;
    bool rotated;
    Rect worldRect;
    Color4B tint;
    Rect clip;  // the clip in force, or an empty rect for none
  };

  void drawRegion(const TextureRegion& region, const Rect& worldRect, Color4B tint) override;
  void fillRect(const Rect& worldRect, Color4B color) override;
  void pushClip(const Rect& worldRect) override;
  void popClip() override;

  std::vector<Draw> draws;

 private:
  Rect currentClip() const { return clips_.current() ? *clips_.current() : Rect{}; }
  ClipStack clips_;
};

}  // namespace platform
