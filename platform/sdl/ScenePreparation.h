#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

class Scene;
class Stage;
class Texture;
struct PixelData;

// Makes a stage's prepared scene (Stage::prepareScene) ready while another
// scene still shows, so that its first frame only draws: the pictures its
// shown sprites need decoded are decoded on a thread of its own, then handed
// over and made ready a few at a time (uploaded, or scaled to the sizes the
// scene draws them at), and its shown texts are drawn, each
// frame doing a few milliseconds of that work. Once the scene runs, what is left is
// dropped: its first frames do it as before.
class ScenePreparation {
 public:
  // The main thread's share of the work in one frame.
  static constexpr std::chrono::milliseconds kFrameBudget{4};

  using Upload = std::function<void(const Texture&)>;

  // upload makes a decoded picture of the prepared scene the window's, as its first draw would.
  explicit ScenePreparation(Upload upload) : upload_(std::move(upload)) {}
  // Waits for the picture being decoded, if any.
  ~ScenePreparation();
  ScenePreparation(const ScenePreparation&) = delete;
  ScenePreparation& operator=(const ScenePreparation&) = delete;

  // One frame's share of preparing the stage's prepared scene, if it has one.
  void step(Stage& stage);
  // Whether pictures are still being decoded (for tests).
  bool decoding() const { return decoding_; }

 private:
  struct Decoded {
    std::shared_ptr<Texture> texture;
    std::shared_ptr<const PixelData> pixels;
  };

  void start(Scene& scene);
  void stop();
  void handOverDecoded(std::chrono::steady_clock::time_point until);
  void drawTexts(Scene& scene, std::chrono::steady_clock::time_point until);

  Upload upload_;
  // The scene being prepared, only ever compared with the stage's.
  const Scene* preparing_ = nullptr;
  std::mutex mutex_;
  std::vector<Decoded> finished_;
  std::atomic<bool> decoding_ = false;
  std::atomic<bool> stopping_ = false;
  std::thread worker_;
};

}  // namespace platform
