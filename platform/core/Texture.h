#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace platform {

// Decoded pixels, 8-bit RGBA, rows top to bottom without padding.
struct PixelData {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// A picture the renderer can draw. The core only needs its pixel size; the
// pixels (when decoded) and the backend's own upload live alongside.
class Texture {
 public:
  // Decodes a picture's pixels; null (having said why in the log) when it cannot.
  using Decoder = std::function<std::shared_ptr<const PixelData>()>;

  Texture(std::string name, int pixelWidth, int pixelHeight,
          std::shared_ptr<const PixelData> pixels = nullptr)
      : name_(std::move(name)), width_(pixelWidth), height_(pixelHeight), pixels_(std::move(pixels)) {}
  // A picture whose pixels are decoded when first asked for, so one never drawn takes no memory for them.
  Texture(std::string name, int pixelWidth, int pixelHeight, Decoder decoder)
      : name_(std::move(name)), width_(pixelWidth), height_(pixelHeight), decoder_(std::move(decoder)) {}
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // A number no other texture of this run has, even one made at a freed
  // texture's address: two draws of the same serial show the same pixels.
  std::uint64_t serial() const { return serial_; }
  // Where the picture came from: a resolved file path or a made-up name for bytes.
  const std::string& name() const { return name_; }
  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  // The decoded pixels, decoded now on first use; null when the loader only
  // read the picture's size or decoding failed (tried once).
  const std::shared_ptr<const PixelData>& pixels() const;
  // True when pixels() would decode them now: not decoded (or let go), and not tried and failed.
  bool needsDecoding() const { return !pixels_ && decoder_ && !decodeFailed_; }
  // How the pixels are decoded, to run on a loading thread; empty for a picture given its pixels.
  const Decoder& decoder() const { return decoder_; }
  // Takes pixels that decoder() made elsewhere, unless pixels were decoded here meanwhile.
  void adoptPixels(std::shared_ptr<const PixelData> pixels) const;
  // Forgets the decoded pixels of a picture that can decode them again, once
  // the renderer keeps its own copy; pixels() decodes them anew if asked.
  void releasePixels() const;

  // A slot where a renderer keeps its own copy (e.g. a GPU texture), made on first draw.
  std::any& backendData() const { return backendData_; }

 private:
  std::string name_;
  int width_;
  int height_;
  mutable std::shared_ptr<const PixelData> pixels_;
  Decoder decoder_;
  mutable bool decodeFailed_ = false;
  mutable std::any backendData_;
  std::uint64_t serial_ = nextSerial();

  static std::uint64_t nextSerial();
};

// Turns image files and bytes into textures; provided by the backend.
class TextureLoader {
 public:
  virtual ~TextureLoader() = default;

  // Decodes an image file; null when the file cannot be read or decoded.
  virtual std::shared_ptr<Texture> loadFile(const std::string& path) = 0;
  // Decodes image bytes (PNG or JPEG, at most 4096 x 4096 pixels' worth) under a name of the
  // caller's choice; null, without a log line, when they are not such a picture.
  virtual std::shared_ptr<Texture> loadBytes(const std::string& name, const std::vector<char>& bytes) = 0;
};

}  // namespace platform
