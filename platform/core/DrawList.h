#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Renderer.h"

namespace platform {

// What a frame draws, in order, kept to be compared with another frame's and
// drawn later. Two lists are equal when they draw the same pixels: the same
// textures (by serial, never by address) over the same areas, tints, fills
// and clips.
class DrawList final : public Renderer {
 public:
  void drawRegion(const TextureRegion& region, const Rect& worldRect, Color4B tint) override;
  void fillRect(const Rect& worldRect, Color4B color) override;
  void pushClip(const Rect& worldRect) override;
  void popClip() override;

  // Forgets every draw.
  void clear() { draws_.clear(); }
  bool empty() const { return draws_.empty(); }
  // Draws the list through renderer; only while every texture drawn is still alive (the frame it was recorded in).
  void replay(Renderer& renderer) const;

  bool operator==(const DrawList& other) const { return draws_ == other.draws_; }

 private:
  enum class Kind : std::uint8_t { Region, Fill, PushClip, PopClip };
  struct Draw {
    Kind kind;
    bool rotated = false;
    Color4B tint;
    const Texture* texture = nullptr;
    std::uint64_t serial = 0;
    Rect source;
    Rect world;

    bool operator==(const Draw& other) const {
      return kind == other.kind && rotated == other.rotated && tint == other.tint && serial == other.serial &&
             source == other.source && world == other.world;
    }
  };

  std::vector<Draw> draws_;
};

}  // namespace platform
