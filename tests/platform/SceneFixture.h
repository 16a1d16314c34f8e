#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/core/Geometry.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Sprite.h"
#include "platform/core/Texture.h"
#include "platform/testing/TestApp.h"

// A node that reports its destruction.
class Probe : public platform::Node {
 public:
  explicit Probe(bool& destroyed) : destroyed_(destroyed) {}
  ~Probe() override { destroyed_ = true; }

 private:
  bool& destroyed_;
};

// A headless stage showing an empty running scene of 320 x 480 points.
class SceneFixture : public testing::Test {
 protected:
  explicit SceneFixture(platform::Size frame = {320, 480}, std::string resourceRoot = GLACIMO_ASSETS_DIR)
      : app(frame, std::move(resourceRoot)) {
    auto running = platform::Scene::create();
    scene = running.get();
    app.stage().runWithScene(std::move(running));
  }

  // A plain node of a size at a position, anchored at its lower-left corner, added to parent (the scene by default).
  platform::Node* addBox(platform::Vec2 position, platform::Size size, platform::Node* parent = nullptr,
                         int zOrder = 0) {
    auto node = platform::Node::create();
    node->setPosition(position);
    node->setContentSize(size);
    return (parent ? parent : scene)->addChild(std::move(node), zOrder);
  }

  // A sprite of a made-up texture of that pixel size; the texture's name is the sprite's name.
  static std::unique_ptr<platform::Sprite> makeSprite(const std::string& name, int width = 10, int height = 10) {
    auto sprite = platform::Sprite::createWithTexture(std::make_shared<platform::Texture>(name, width, height));
    sprite->setName(name);
    return sprite;
  }

  platform::TestApp app;
  platform::Scene* scene = nullptr;
};
