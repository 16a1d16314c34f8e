#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/ClipStack.h"
#include "platform/core/Renderer.h"

namespace platform {

class View;

// What a frame's draws put on a software canvas, in its pixels: each draw
// as the pixels it may change and everything those pixels depend on (the
// picture by serial, its area, the box it is stretched over in whole pixels,
// its tint; a fill's colour and box). Boxes are rounded as SdlRenderer
// rounds them, so a node that moves less than a pixel changes no box. Two
// frames' boxes tell which pixels may differ between the frames: those of
// every draw that one frame has and the other has not, or has in another
// order among the draws they share.
class DrawnBoxes final : public Renderer {
 public:
  // Boxes of draws through view at scale canvas pixels per frame pixel, on a canvas of width x height.
  DrawnBoxes(const View& view, float scale, int width, int height);

  void drawRegion(const TextureRegion& region, const Rect& worldRect, Color4B tint) override;
  void fillRect(const Rect& worldRect, Color4B color) override;
  void pushClip(const Rect& worldRect) override;
  void popClip() override;

  // The pixels that may differ between before's frame and this one, as
  // rectangles that may overlap: pixels outside all of them are the same in both.
  std::vector<SDL_Rect> changesSince(const DrawnBoxes& before) const;

 private:
  // A draw's pixels and all they depend on, bit for bit, so that equal keys draw equal pixels.
  using Key = std::array<std::uint64_t, 8>;
  struct Box {
    Key key;
    SDL_Rect bounds;
  };

  void add(std::uint64_t kind, std::uint64_t serial, const Rect& source, const SDL_FRect& box, const SDL_Rect& bounds);
  void applyClip();

  const View& view_;
  float scale_;
  SDL_Rect canvas_;
  ClipStack clips_;
  // The canvas pixels the clip in force allows; empty when it allows none.
  SDL_Rect clip_;
  bool clippedAway_ = false;
  std::vector<Box> boxes_;
};

}  // namespace platform
