#pragma once

#include <memory>
#include <string>

namespace platform {

struct PixelData;

// The page's picture worker (pictures.js), which decodes picture files of
// the page's file system off the page's thread into the pixels the game's
// own decoder makes. A picture it does not decode (not a kind it knows, or
// no worker in this browser) is answered as failed, and the game decodes it
// itself when it is drawn.
class WebPictureDecoder {
 public:
  enum class State { NotAsked, Decoding, Decoded, Failed };

  // Starts decoding the picture file at path, unless that is asked already.
  void request(const std::string& path);
  // Where the decoding of path stands.
  State state(const std::string& path) const;
  // The pixels decoded of path, handed over once (the next state is NotAsked); null unless Decoded.
  std::shared_ptr<const PixelData> take(const std::string& path);
};

}  // namespace platform
