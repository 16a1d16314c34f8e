#pragma once

#include "platform/core/Geometry.h"

namespace platform {

class Texture;

// A part of a texture to draw: the area in pixels (y down) of the picture
// as it is shown, and whether the texture stores it turned 90 degrees clockwise.
struct TextureRegion {
  const Texture* texture = nullptr;
  Rect rect;
  bool rotated = false;

  // The region of a part of this picture; part is in the picture's own pixels, y down.
  TextureRegion subRegion(const Rect& part) const;
};

// Where the scene is drawn: a window, an offscreen surface, or a test's recorder.
// Coordinates are world points (design points, y up); the renderer maps them
// to its pixels.
class Renderer {
 public:
  virtual ~Renderer() = default;

  // Draws a texture region stretched over a world rectangle, tinted and faded.
  virtual void drawRegion(const TextureRegion& region, const Rect& worldRect, Color4B tint) = 0;
  // Fills a world rectangle with a colour.
  virtual void fillRect(const Rect& worldRect, Color4B color) = 0;
  // Limits drawing to a world rectangle (nested clips intersect) until the matching popClip.
  virtual void pushClip(const Rect& worldRect) = 0;
  virtual void popClip() = 0;
};

}  // namespace platform
