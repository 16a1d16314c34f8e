#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

class ShownFrame;
class Stage;
class Texture;
class WebPictureDecoder;

// Makes the pictures of the page's next frame, and of the stage's prepared
// scene, ready a little each animation frame, so that no frame of the page
// decodes or uploads a whole sheet at once: a picture file is decoded by the
// page's picture worker, then uploaded a band of rows at a time, within a
// budget of time and bytes per frame; the prepared scene's shown texts are
// drawn too. A picture the worker cannot decode is left to its first draw,
// which decodes it as it always could.
class PicturePreparation {
 public:
  // The main thread's share of the work in one frame, and the most it uploads in one.
  static constexpr std::chrono::milliseconds kFrameBudget{4};
  static constexpr std::size_t kFrameBytes = 2 << 20;

  // The rows of a picture left to upload after uploading up to rows more of them (none when rows is 0).
  using Upload = std::function<int(const Texture& texture, int rows)>;

  // decoder must outlive this object.
  PicturePreparation(WebPictureDecoder& decoder, Upload upload) : decoder_(decoder), upload_(std::move(upload)) {}

  // One frame's share of the work, counted from frameStart, when the frame
  // began (a frame that spent its budget on the game does only a little); true when
  // every picture shown (which must have just been updated; null when the
  // frame is not to be drawn) is uploaded whole or left to its draw, so
  // drawing it now decodes and uploads nothing.
  bool step(const ShownFrame* shown, Stage& stage, std::chrono::steady_clock::time_point frameStart);

 private:
  // Works on one picture within the frame's budget; true when it is ready to draw.
  bool prepare(const Texture& texture, std::chrono::steady_clock::time_point until);

  WebPictureDecoder& decoder_;
  Upload upload_;
  std::size_t bytesThisFrame_ = 0;
};

}  // namespace platform
