#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/SpriteFrame.h"

namespace platform {

class SpriteFrameCache;

// A flip-book: frames shown one after another, each for delayPerFrame seconds.
struct Animation {
  std::vector<SpriteFrame> frames;
  float delayPerFrame = 0.1f;

  float duration() const { return delayPerFrame * static_cast<float>(frames.size()); }

  // An animation of the named sheet frames; missing frames are left out (the cache logs each name once).
  static std::shared_ptr<const Animation> fromFrameNames(const SpriteFrameCache& cache,
                                                         const std::vector<std::string>& names, float delayPerFrame);
};

}  // namespace platform
