#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/Scene.h"
#include "platform/core/Stage.h"
#include "platform/core/Texture.h"
#include "platform/sdl/SdlTextureLoader.h"
#include "platform/sdl/SoftwareCanvas.h"
#include "platform/text/TtfTextShaper.h"

namespace platform {

// A stage whose frame is drawn into a software canvas, with pictures made
// from pixels the test chooses.
class DrawingFixture : public testing::Test {
 public:
  // A texture of width x height whose pixel (x, y) has colour(x, y).
  static std::shared_ptr<Texture> paint(int width, int height, const std::function<Color4B(int x, int y)>& colour) {
    auto pixels = std::make_shared<PixelData>();
    pixels->width = width;
    pixels->height = height;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Color4B c = colour(x, y);
        pixels->rgba.insert(pixels->rgba.end(), {c.r, c.g, c.b, c.a});
      }
    }
    return std::make_shared<Texture>("painted", width, height, std::move(pixels));
  }

 protected:
  // A frame of framePixels square showing a design area of designPoints square.
  void makeStage(float framePixels, float designPoints) {
    stage_ = std::make_unique<Stage>(loader_, shaper_);
    stage_->setView(std::make_unique<View>("test", Size{framePixels, framePixels}));
    stage_->view()->setDesignResolutionSize(designPoints, designPoints, ResolutionPolicy::NoBorder);
    stage_->runWithScene(Scene::create());
    canvas_ = std::make_unique<SoftwareCanvas>(static_cast<int>(framePixels), static_cast<int>(framePixels));
    ASSERT_TRUE(canvas_->ok());
  }

  void draw() { canvas_->draw(*stage_); }

  SdlTextureLoader loader_;
  TtfTextShaper shaper_{findGameFont().value_or(FontLocation{})};
  std::unique_ptr<Stage> stage_;
  std::unique_ptr<SoftwareCanvas> canvas_;
};

// Colours match when each channel is within a small distance (filtering rounds).
inline testing::AssertionResult near(Color4B actual, Color4B expected) {
  const auto close = [](int a, int b) { return a - b <= 6 && b - a <= 6; };
  if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
      close(actual.a, expected.a)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
                                     << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g)
                                     << ", " << int(expected.b) << ", " << int(expected.a) << ")";
}

}  // namespace platform
