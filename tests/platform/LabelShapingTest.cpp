/*
 * Counts how often a label asks for its text to be measured and rendered, to prove that changes
 * alone cost nothing. CountingShaper stands in for the font and gives sizes that can be worked out
 * by hand, and the fixture puts one label into a running scene on a stage that uses it. Each test
 * notes the counters, changes the label many times and then draws a frame or reads a size or
 * scale, which may add one measurement at most.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Label.h"
#include "platform/core/Scene.h"
#include "platform/core/Stage.h"
#include "platform/core/Texture.h"
#include "platform/testing/HeaderOnlyTextureLoader.h"
#include "platform/testing/RecordingRenderer.h"

// A label's text is shaped when it is drawn or its size is asked for, not at
// every change: the balance changes with every production tick, also in
// frames that draw nothing.

namespace {

using platform::Size;
using platform::TextBlock;

// Counts what the labels ask of the font; a text is ten pixels a byte wide.
class CountingShaper final : public platform::TextShaper {
 public:
  // The width counts bytes, so "12345" is 50 wide; the tests use digits, which take one byte each.
  Size measure(const TextBlock& block) override {
    ++measured;
    return {10.0f * static_cast<float>(block.text.size()), 20};
  }
  std::shared_ptr<platform::Texture> render(const TextBlock& block) override {
    ++rendered;
    return std::make_shared<platform::Texture>(block.text, 10 * static_cast<int>(block.text.size()), 20);
  }

  int measured = 0;
  int rendered = 0;
};

class LabelShaping : public testing::Test {
 protected:
  LabelShaping() {
    auto running = platform::Scene::create();
    // The scene owns the label and then passes to the stage, so this plain pointer stays valid
    // while the scene runs.
    label = running->addChild(platform::Label::createWithSystemFont("0", 20));
    stage.runWithScene(std::move(running));
  }
  void drawFrame() {
    platform::RecordingRenderer renderer;
    stage.render(renderer);
  }

  // The loader and the shaper come before the stage, which is built from them and destroyed before
  // them.
  platform::HeaderOnlyTextureLoader loader;
  CountingShaper shaper;
  platform::Stage stage{loader, shaper};
  platform::Label* label = nullptr;
};

TEST_F(LabelShaping, ATextChangedManyTimesBetweenFramesIsShapedOnceWhenDrawn) {
  drawFrame();
  // Compared as differences, because the setup and the first frame may already have shaped the
  // text.
  const int measuredBefore = shaper.measured;
  const int renderedBefore = shaper.rendered;
  for (int balance = 1; balance <= 100; ++balance) label->setString(std::to_string(balance));
  EXPECT_EQ(shaper.measured, measuredBefore);
  EXPECT_EQ(shaper.rendered, renderedBefore);
  drawFrame();
  EXPECT_EQ(shaper.measured, measuredBefore + 1);
  EXPECT_EQ(shaper.rendered, renderedBefore + 1);
  drawFrame();
  EXPECT_EQ(shaper.measured, measuredBefore + 1) << "an unchanged text is not shaped again";
  EXPECT_EQ(shaper.rendered, renderedBefore + 1);
}

TEST_F(LabelShaping, ASizeAskedForIsTheLatestTextsMeasuredOnce) {
  label->setString("12");
  label->setString("12345");
  const int before = shaper.measured;
  EXPECT_EQ(label->contentSize(), (Size{50, 20}));
  EXPECT_EQ(label->boundingBox().size.width, 50);
  EXPECT_EQ(shaper.measured, before + 1);
  // The shaper ignores the font size, so the size stays 50 by 20 and only the counter shows the
  // new measurement.
  label->setSystemFontSize(30);
  EXPECT_EQ(shaper.measured, before + 1) << "a new layout is measured when asked for";
  EXPECT_EQ(label->contentSize(), (Size{50, 20}));
  EXPECT_EQ(shaper.measured, before + 2);
}

TEST_F(LabelShaping, AFitToAWidthIsMeasuredWhenItsScaleIsReadOrDrawnAndFollowsTheLatestText) {
  drawFrame();
  const int before = shaper.measured;
  for (int balance = 1000; balance < 1100; ++balance) {
    label->setString(std::to_string(balance));
    label->shrinkToWidth(20);
  }
  EXPECT_EQ(shaper.measured, before) << "a fit no frame shows costs no measurement";
  EXPECT_FLOAT_EQ(label->scaleX(), 0.5f) << "four characters, 40 pixels, in 20";
  EXPECT_FLOAT_EQ(label->scaleY(), 0.5f);
  EXPECT_EQ(shaper.measured, before + 1);

  label->setString("123456789");
  // Nine characters are 90 pixels wide, so the fit scales by a third and the box ends 30 wide.
  label->shrinkToWidth(30);
  drawFrame();
  EXPECT_EQ(shaper.measured, before + 2) << "drawn, so measured";
  EXPECT_FLOAT_EQ(label->boundingBox().size.width, 30);

  // At 10 pixels the text already fits in 30, and a fit never enlarges: the scale is 1, not 3.
  label->setString("1");
  label->shrinkToWidth(30);
  EXPECT_FLOAT_EQ(label->scaleX(), 1) << "a text that fits grows back to its size";
  label->setString("123456");
  label->shrinkToWidth(30);
  // Six characters in 30 pixels would give 0.5, but that fit was not worked out yet, so setScale
  // has to discard it as well.
  label->setScale(2);
  EXPECT_FLOAT_EQ(label->scaleX(), 2) << "a scale set afterwards replaces the fit";
  EXPECT_FLOAT_EQ(label->scaleY(), 2);
}

}  // namespace
