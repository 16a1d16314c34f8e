#include "platform/sdl/DrawnPictures.h"

#include <algorithm>

#include "platform/core/Texture.h"
#include "platform/sdl/TextureUpload.h"

namespace platform {

DrawnPictures::~DrawnPictures() {
  letGoUnless([](const TextureUpload&) { return false; });
}

void DrawnPictures::add(const Texture& texture, const std::weak_ptr<TextureUpload>& upload) {
  kept_.push_back({&texture, upload});
}

void DrawnPictures::endFrame() {
  ++frame_;
  if (frame_ % kLookEvery != 0) return;
  letGoUnless([this](const TextureUpload& upload) { return frame_ - upload.lastDrawn <= idleFrames_; });
}

template <typename Keep>
void DrawnPictures::letGoUnless(Keep keep) {
  const auto gone = std::remove_if(kept_.begin(), kept_.end(), [&keep](const Kept& kept) {
    const std::shared_ptr<TextureUpload> upload = kept.upload.lock();
    if (!upload) return true;
    if (keep(*upload)) return false;
    // The slot holds the upload, its copies and the pixels it blits; the
    // texture itself may hold the decoded pixels too, unless it cannot
    // decode them again (a label's, say).
    kept.texture->backendData().reset();
    kept.texture->releasePixels();
    return true;
  });
  kept_.erase(gone, kept_.end());
}

}  // namespace platform
