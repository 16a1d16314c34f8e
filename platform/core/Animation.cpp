/*
 * Builds a shared, read-only animation from frame names, keeping their order.
 */
#include "platform/core/Animation.h"

#include "platform/core/SpriteFrameCache.h"

namespace platform {

std::shared_ptr<const Animation> Animation::fromFrameNames(const SpriteFrameCache& cache,
                                                           const std::vector<std::string>& names,
                                                           float delayPerFrame) {
  auto animation = std::make_shared<Animation>();
  animation->delayPerFrame = delayPerFrame;
  for (const std::string& name : names) {
    // Frames are copied, so the animation holds no pointers into the cache. A missing name also
    // shortens the duration: three names with one missing, at 0.1 s each, last 0.2 s.
    if (const SpriteFrame* frame = cache.spriteFrameByName(name)) animation->frames.push_back(*frame);
  }
  return animation;
}

}  // namespace platform
