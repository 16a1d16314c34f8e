// The software canvas blits most pictures itself: whole screens of the game
// drawn that way must come out as SDL's own drawing of them, to the bit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameApp.h"
#include "platform/core/Scene.h"
#include "platform/core/Stage.h"
#include "platform/sdl/DesktopRunner.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SoftwareCanvas.h"
#include "platform/services/Log.h"
#include "platform/testing/PrintGeometry.h"
#include "platform/widgets/ScrollView.h"
#include "shop/ShopLayer.h"

namespace {

// Runs the real game headless at several frame sizes and draws the same running scene twice, into
// two software canvases. One drawing goes through the canvas's own draw, the other through an
// SdlRenderer over the second canvas's SDL renderer, and the pixels are then compared. SetUp has
// to launch the game and run it past the splash before the comparison can read the runner's stage.
// The test compares the first screen, then swaps the visible layers and compares the shop.
class ScreenDrawing : public testing::TestWithParam<platform::Size> {
 protected:
  void SetUp() override {
    platform::setLogSink([](const std::string&) {});
    platform::DesktopOptions options;
    options.headless = true;
    options.seconds = 1;
    options.seed = 1;
    options.frame = GetParam();
    options.assets = GLACIMO_ASSETS_DIR;
    // The width tells the sizes apart, as in glacimo-screen-drawing-480, so tests of different
    // sizes running at once do not share a folder.
    folder_ = std::filesystem::temp_directory_path() /
              ("glacimo-screen-drawing-" + std::to_string(static_cast<int>(GetParam().width)));
    // A run that was cut short never reached TearDown, and what it left here would carry over into
    // this one.
    std::filesystem::remove_all(folder_);
    options.dataDir = folder_;
    runner_ = std::make_unique<platform::DesktopRunner>(options, std::vector<platform::ScriptEvent>{},
                                                        "https://glacimo.example");
    ASSERT_TRUE(runner_->launch(std::make_unique<GameApp>()));
    // The splash is over after half a second.
    for (int frame = 0; frame < 60; ++frame) runner_->advance(1.0 / 60);
  }
  void TearDown() override {
    // The runner goes before its data folder does, so that it is not left running on a deleted
    // folder.
    runner_.reset();
    std::filesystem::remove_all(folder_);
    platform::setLogSink(nullptr);
  }

  // The running scene drawn by the canvas and by SDL alone: every pixel the same.
  void expectCanvasDrawsAsSdl(const char* screen) {
    // Nothing advances the game between the two drawings, so a difference comes from the drawing
    // and not from movement.
    platform::Stage& stage = runner_->stage();
    const int width = static_cast<int>(GetParam().width);
    const int height = static_cast<int>(GetParam().height);
    platform::SoftwareCanvas canvas(width, height);
    platform::SoftwareCanvas bySdl(width, height);
    ASSERT_TRUE(canvas.ok() && bySdl.ok());
    canvas.draw(stage);
    platform::SdlRenderer renderer(bySdl.renderer(), *stage.view());
    // This side is cleared by hand to opaque black. Alpha is compared too, so canvas.draw has to
    // end up with the same background.
    renderer.clear({0, 0, 0, 255});
    stage.render(renderer);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const platform::Color4B got = canvas.pixelAt(x, y);
        const platform::Color4B want = bySdl.pixelAt(x, y);
        // The first difference ends the comparison; 1536x2048 has 3,145,728 pixels, and a wrong
        // picture would otherwise flood the output. It leaves only this helper, so the test goes
        // on to its next screen.
        ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a)
            << screen << " differs at " << x << ", " << y;
      }
    }
  }

  std::filesystem::path folder_;
  std::unique_ptr<platform::DesktopRunner> runner_;
};

TEST_P(ScreenDrawing, ProductionScreenAndScrolledShopMatchSdl) {
  expectCanvasDrawsAsSdl("the production screen with the tutorial");
  platform::Scene* scene = runner_->stage().runningScene();
  // The cast gives null both for a missing node and for one of another type; the assertion below
  // catches either.
  auto* shop = dynamic_cast<ShopLayer*>(scene->findByName("shopLayer"));
  platform::Node* game = scene->findByName("gameLayer");
  ASSERT_TRUE(shop && game);
  // Switched the way the tab bar does, then scrolled part of the grid out of its window.
  game->setVisible(false);
  shop->updateToolDisplay();
  shop->setVisible(true);
  shop->scrollView()->scrollBy(137);
  runner_->advance(1.0 / 60);
  expectCanvasDrawsAsSdl("the scrolled shop");
}

INSTANTIATE_TEST_SUITE_P(Frames, ScreenDrawing,
                         testing::Values(platform::Size{480, 800}, platform::Size{720, 1280},
                                         platform::Size{1536, 2048}),
                         [](const testing::TestParamInfo<platform::Size>& frame) {
                           // GoogleTest takes only letters, digits and underscores in these names,
                           // hence 480x800 with a plain x.
                           return std::to_string(static_cast<int>(frame.param.width)) + "x" +
                                  std::to_string(static_cast<int>(frame.param.height));
                         });

}  // namespace
