#pragma once

#include <span>
#include <vector>

#include "platform/sdl/ScaledCopies.h"

namespace platform {

class Texture;
struct TextureUpload;

// The copies a canvas frame needed of pictures not decoded at the time. Made
// together after the frame, each picture is decoded once for all of its
// areas and then let go, so a screen of sheets never holds every sheet
// decoded at once, only the areas it shows, at the size it shows them.
class MissingCopies {
 public:
  // Notes that upload, the renderer's side of texture, lacks the copy key.
  void add(const Texture& texture, TextureUpload& upload, const ScaledCopyKey& key);
  // Makes every copy noted, decoding each picture once, and forgets them. A
  // picture's decode is let go again unless a copy could not be made from it
  // (SDL then draws from the whole), the canvas also blits it whole, or it
  // was let go once already.
  void make();

 private:
  struct Wanted {
    const Texture* texture;
    TextureUpload* upload;
    ScaledCopyKey key;
  };

  // Makes copies, which all come from one picture.
  void makeFromOnePicture(std::span<const Wanted> copies);

  std::vector<Wanted> wanted_;
};

}  // namespace platform
