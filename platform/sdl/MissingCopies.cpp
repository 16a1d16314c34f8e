#include "platform/sdl/MissingCopies.h"

#include <algorithm>
#include <functional>

#include "platform/core/Texture.h"
#include "platform/sdl/TextureUpload.h"

namespace platform {

void MissingCopies::add(const Texture& texture, TextureUpload& upload, const ScaledCopyKey& key) {
  wanted_.push_back({&texture, &upload, key});
}

void MissingCopies::make() {
  std::stable_sort(wanted_.begin(), wanted_.end(),
                   [](const Wanted& a, const Wanted& b) { return std::less<>{}(a.texture, b.texture); });
  for (std::size_t first = 0; first < wanted_.size();) {
    std::size_t end = first;
    while (end < wanted_.size() && wanted_[end].texture == wanted_[first].texture) ++end;
    makeFromOnePicture(first, end);
    first = end;
  }
  wanted_.clear();
}

void MissingCopies::makeFromOnePicture(std::size_t first, std::size_t end) {
  const Texture& texture = *wanted_[first].texture;
  TextureUpload& upload = *wanted_[first].upload;
  const auto& pixels = texture.pixels();
  if (!pixels) return;
  bool allMade = true;
  for (std::size_t index = first; index < end; ++index) {
    allMade = upload.scaled.copyOf(*pixels, wanted_[index].key) != nullptr && allMade;
  }
  if (!allMade || upload.pixels || upload.pixelsLetGo) return;
  texture.releasePixels();
  upload.pixelsLetGo = true;
}

}  // namespace platform
