/*
 * Passes picture requests to the page by path and turns its answers into C++ values. No state is
 * kept here: the page tracks each picture, and a caller requests, polls state until it is Decoded,
 * then takes the pixels.
 */
#include "platform/web/WebPictureDecoder.h"

#include <emscripten.h>

#include "platform/core/Texture.h"

namespace platform {

namespace {

EM_JS(void, glacimoDecodePicture, (const char* path), { GlacimoPage.pictures.request(UTF8ToString(path)); });
// 0 not asked, 1 decoding, 2 decoded, 3 failed.
EM_JS(int, glacimoPictureState, (const char* path), { return GlacimoPage.pictures.state(UTF8ToString(path)); });
EM_JS(int, glacimoPictureWidth, (const char* path), { return GlacimoPage.pictures.size(UTF8ToString(path)).width; });
EM_JS(int, glacimoPictureHeight, (const char* path), { return GlacimoPage.pictures.size(UTF8ToString(path)).height; });
// Copies the decoded RGBA of path to rgba and forgets them.
EM_JS(void, glacimoTakePicture, (const char* path, unsigned char* rgba), {
  GlacimoPage.pictures.take(UTF8ToString(path), rgba);
});

}  // namespace

void WebPictureDecoder::request(const std::string& path) { glacimoDecodePicture(path.c_str()); }

WebPictureDecoder::State WebPictureDecoder::state(const std::string& path) const {
  switch (glacimoPictureState(path.c_str())) {
    case 1: return State::Decoding;
    case 2: return State::Decoded;
    case 3: return State::Failed;
    default: return State::NotAsked;
  }
}

std::shared_ptr<const PixelData> WebPictureDecoder::take(const std::string& path) {
  // The size and pixels are asked for only once decoding is done, so the buffer below matches what
  // the page copies.
  if (state(path) != State::Decoded) return nullptr;
  auto pixels = std::make_shared<PixelData>();
  // Both sizes are read before the take, after which the page has forgotten the picture.
  pixels->width = glacimoPictureWidth(path.c_str());
  pixels->height = glacimoPictureHeight(path.c_str());
  // Four bytes a pixel, so 100 by 50 needs 20000; the cast makes the product a size_t.
  pixels->rgba.resize(static_cast<std::size_t>(pixels->width) * pixels->height * 4);
  glacimoTakePicture(path.c_str(), pixels->rgba.data());
  return pixels;
}

}  // namespace platform
