#pragma once

#include <string>

#include "platform/core/Geometry.h"

namespace platform {

// How the design area is fitted to the frame. Only the no-border policy is
// needed: the design area fills the frame and its overflow is cropped (less
// where a minimum visible size asks for it).
enum class ResolutionPolicy { NoBorder };

// The window (or offscreen frame) the game is shown in, and how design
// points map onto its pixels.
class View {
 public:
  View(std::string title, Size frameSize) : title_(std::move(title)), frameSize_(frameSize), designSize_(frameSize) {}

  const std::string& title() const { return title_; }
  // The frame's size in pixels.
  Size frameSize() const { return frameSize_; }
  // Gives the frame another size; the design area keeps its size and policy.
  void setFrameSize(Size size) { frameSize_ = size; }

  // Chooses the design area; positions in the game are design points.
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  Size designResolutionSize() const { return designSize_; }
  // Keeps at least width x height design points visible, centred, on frames of any
  // shape: where the no-border crop would cut into it, the scale shrinks and the frame
  // shows past the design area's edges instead. Zero (the default) keeps pure no-border.
  void setMinimumVisibleSize(Size size) { minimumVisible_ = size; }
  Size minimumVisibleSize() const { return minimumVisible_; }
  // Pixels per design point: the larger of the two axis ratios, so the frame is covered,
  // or less where the minimum visible size would be cut.
  float scale() const;
  // The part of the design area that the frame shows, centred in it.
  Size visibleSize() const { return frameSize_ / scale(); }
  Vec2 visibleOrigin() const;
  // The area laid out alike on every frame: the minimum visible size, centred in the
  // visible area (the visible area itself where no minimum is set or it shows no more).
  Rect layoutRect() const;

  // Maps a frame pixel (origin top-left) to a world point (design points, y up).
  Vec2 framePixelToWorld(Vec2 pixel) const;
  // Maps a world point to a frame pixel (origin top-left).
  Vec2 worldToFramePixel(Vec2 world) const;

 private:
  std::string title_;
  Size frameSize_;
  Size designSize_;
  Size minimumVisible_;
  ResolutionPolicy policy_ = ResolutionPolicy::NoBorder;
};

}  // namespace platform
