#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Texture;
struct TextureUpload;

// The pictures one SDL renderer keeps something of (its upload, copies at the
// sizes drawn, decoded pixels), with the frame each was last drawn in. A
// picture no frame has drawn for a while (a screen not visited since, a
// tutorial hand long gone) lets all of that go; drawn again, it is decoded
// and uploaded anew. Frames are counted rather than timed, so a game in the
// background, which draws none, keeps what its screen shows.
class DrawnPictures {
 public:
  // About half a minute of the window's sixty frames a second.
  static constexpr std::uint64_t kIdleFrames = 1800;
  // How often, in frames, the pictures are looked over.
  static constexpr std::uint64_t kLookEvery = 60;

  // Lets go of a picture once idleFrames frames in a row have not drawn it.
  explicit DrawnPictures(std::uint64_t idleFrames = kIdleFrames) : idleFrames_(idleFrames) {}
  // Lets go of everything kept: the renderer it belongs to is going.
  ~DrawnPictures();
  DrawnPictures(const DrawnPictures&) = delete;
  DrawnPictures& operator=(const DrawnPictures&) = delete;

  // The number of the frame being drawn, for TextureUpload::lastDrawn.
  std::uint64_t frame() const { return frame_; }
  // Starts keeping track of upload, the renderer's new upload of texture,
  // which lives in texture's backend slot.
  void add(const Texture& texture, const std::weak_ptr<TextureUpload>& upload);
  // Ends the frame, once everything it drew has landed; every kLookEvery
  // frames lets go of the pictures not drawn in the last idleFrames.
  void endFrame();
  // How many pictures something is kept of.
  std::size_t size() const { return kept_.size(); }

 private:
  struct Kept {
    // Alive while its upload is: the upload lives in the texture's backend
    // slot, and between frames nothing else holds it.
    const Texture* texture;
    std::weak_ptr<TextureUpload> upload;
  };

  // Lets go of the pictures for which keep(upload) is false, and forgets the gone ones.
  template <typename Keep>
  void letGoUnless(Keep keep);

  std::uint64_t idleFrames_;
  std::uint64_t frame_ = 0;
  std::vector<Kept> kept_;
};

}  // namespace platform
