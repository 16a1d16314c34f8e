#include "platform/sdl/MissingCopies.h"

#include <algorithm>

#include "platform/core/Texture.h"
#include "platform/sdl/TextureUpload.h"

namespace platform {

void MissingCopies::add(const Texture& texture, TextureUpload& upload, const ScaledCopyKey& key) {
  wanted_.push_back({&texture, &upload, key});
}

void MissingCopies::make() {
  // The largest picture first: its decode, the largest, then meets the fewest copies made. Each run
  // decodes them in the same order (pictures of one size in the order the frame drew them).
  const auto pixelCount = [](const Wanted& wanted) {
    return static_cast<long long>(wanted.texture->pixelWidth()) * wanted.texture->pixelHeight();
  };
  std::stable_sort(wanted_.begin(), wanted_.end(),
                   [&](const Wanted& a, const Wanted& b) { return pixelCount(a) > pixelCount(b); });
  while (!wanted_.empty()) {
    const Texture* texture = wanted_.front().texture;
    const auto others = std::stable_partition(wanted_.begin(), wanted_.end(),
                                              [texture](const Wanted& wanted) { return wanted.texture == texture; });
    makeFromOnePicture(std::span<const Wanted>(wanted_.data(), static_cast<std::size_t>(others - wanted_.begin())));
    wanted_.erase(wanted_.begin(), others);
  }
}

void MissingCopies::makeFromOnePicture(std::span<const Wanted> copies) {
  const Texture& texture = *copies.front().texture;
  TextureUpload& upload = *copies.front().upload;
  const auto& pixels = texture.pixels();
  if (!pixels) return;
  bool allMade = true;
  for (const Wanted& wanted : copies) allMade = upload.scaled.copyOf(*pixels, wanted.key) != nullptr && allMade;
  if (!allMade || upload.pixels || upload.pixelsLetGo) return;
  texture.releasePixels();
  upload.pixelsLetGo = true;
}

}  // namespace platform
