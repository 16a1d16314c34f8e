/*
 * Creates scenes and layers sized to the current Stage's design area, so a Stage must exist before
 * either is made.
 */
#include "platform/core/Scene.h"

#include "platform/core/Stage.h"

namespace platform {

std::unique_ptr<Scene> Scene::create() { return makeNode<Scene>(); }

bool Scene::init() {
  setContentSize(Stage::current().designSize());
  return true;
}

std::unique_ptr<Layer> Layer::create() { return makeNode<Layer>(); }

bool Layer::init() {
  setContentSize(Stage::current().designSize());
  return true;
}

}  // namespace platform
