#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Sprite.h"
#include "platform/sdl/ScenePreparation.h"
#include "tests/desktop/DrawingFixture.h"

// The scene to come is made ready while another shows: the pictures it shows
// are decoded off the main thread and uploaded before it runs; a scene that
// runs takes over whatever is left.

namespace platform {
namespace {

class ScenePreparationTest : public DrawingFixture {
 protected:
  ScenePreparationTest() {
    makeStage(320, 320);
    stage_->resources().setRoot(GLACIMO_ASSETS_DIR);
    stage_->resources().setSearchPaths({"sd"});
    auto scene = Scene::create();
    shown = scene->addChild(Sprite::create("bg_game_ball_pool.png"));
    hidden = scene->addChild(Sprite::create("bg_gift_container.png"));
    hidden->setVisible(false);
    stage_->prepareScene(std::move(scene));
  }

  // Frames of preparation until the shown picture is decoded, for at most a few seconds.
  void prepareUntilDecoded(ScenePreparation& preparation) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (pictureOf(shown).needsDecoding() && std::chrono::steady_clock::now() < deadline) {
      preparation.step(*stage_);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  static const Texture& pictureOf(const Sprite* sprite) { return **sprite->texture(); }

  Sprite* shown = nullptr;
  Sprite* hidden = nullptr;
  std::vector<std::string> uploads;
};

TEST_F(ScenePreparationTest, DecodesAndUploadsTheShownPicturesBeforeTheSceneRuns) {
  ASSERT_TRUE(pictureOf(shown).needsDecoding());
  ScenePreparation preparation([this](const Texture& texture) { uploads.push_back(texture.name()); });
  prepareUntilDecoded(preparation);
  EXPECT_FALSE(pictureOf(shown).needsDecoding());
  EXPECT_TRUE(pictureOf(hidden).needsDecoding()) << "a hidden picture waits for its first draw";
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0], pictureOf(shown).name());
  EXPECT_EQ(stage_->runningScene()->childCount(), 0u) << "the scene shown meanwhile is left as it is";
}

TEST_F(ScenePreparationTest, ASceneThatRunsTakesOverWhatIsLeft) {
  ScenePreparation preparation([this](const Texture& texture) { uploads.push_back(texture.name()); });
  preparation.step(*stage_);
  stage_->runPreparedScene();
  stage_->stepFrame(1.0f / 60);
  preparation.step(*stage_);
  EXPECT_FALSE(preparation.decoding()) << "the thread stopped";
  const std::size_t handedOver = uploads.size();
  for (int frame = 0; frame < 10; ++frame) preparation.step(*stage_);
  EXPECT_EQ(uploads.size(), handedOver) << "nothing is handed over to a running scene";
  draw();  // the running scene decodes on the main thread whatever was not handed over
  EXPECT_FALSE(pictureOf(shown).needsDecoding());
}

}  // namespace
}  // namespace platform
