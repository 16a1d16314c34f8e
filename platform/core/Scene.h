#pragma once

#include <memory>

#include "platform/core/Node.h"

namespace platform {

// The root of what is on screen; the stage runs one scene at a time.
// It covers the design area from (0, 0).
class Scene : public Node {
 public:
  // A new scene sized to the design area.
  static std::unique_ptr<Scene> create();
  // A new scene holding one layer (a null layer leaves it empty).
  template <class T>
  static std::unique_ptr<Scene> holding(std::unique_ptr<T> layer) {
    auto scene = create();
    if (scene) scene->addChild(std::move(layer));
    return scene;
  }
  bool init() override;
  const char* className() const override { return "Scene"; }
};

// A full-screen container: it covers the design area from (0, 0), anchored at its lower-left corner.
class Layer : public Node {
 public:
  static std::unique_ptr<Layer> create();
  bool init() override;
  const char* className() const override { return "Layer"; }
};

}  // namespace platform
