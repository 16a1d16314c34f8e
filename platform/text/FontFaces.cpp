/*
 * Hands out faces by pixel size from a small pool, with a counter that rises on each request
 * serving as the clock for reuse.
 */
#include "platform/text/FontFaces.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace platform {

_TTF_Font* FontFaces::sizedTo(int pixelSize, std::string& failure) {
  ++asks_;
  for (Face& face : faces_) {
    if (face.pixelSize != pixelSize) continue;
    face.lastAsked = asks_;
    return face.font;
  }
  if (faces_.size() < kFaces) {
    TTF_Font* font = TTF_OpenFontIndex(location_.path.c_str(), pixelSize, location_.faceIndex);
    if (!font) {
      failure = TTF_GetError();
      return nullptr;
    }
    faces_.push_back({font, pixelSize, asks_});
    return font;
  }
  // After requests for 16, 20 and 24, one for 30 resizes the face set to 16, so a pointer kept
  // from that first request now draws at 30.
  Face& oldest = *std::min_element(faces_.begin(), faces_.end(),
                                   [](const Face& a, const Face& b) { return a.lastAsked < b.lastAsked; });
  if (TTF_SetFontSize(oldest.font, pixelSize) != 0) {
    failure = TTF_GetError();
    return nullptr;
  }
  oldest = {oldest.font, pixelSize, asks_};
  return oldest.font;
}

void FontFaces::closeAll() {
  for (const Face& face : faces_) TTF_CloseFont(face.font);
  faces_.clear();
}

}  // namespace platform
