/*
 * Drives the frames, scene changes and delayed destruction of the one stage that current()
 * returns. stepFrame() swaps in a pending scene, advances actions and then the scheduler, and last
 * frees what was released meanwhile. A scene change asked for during a frame waits in
 * pendingScene_, and replaced scenes and detached nodes wait in released_, so that code still
 * running on them is not cut off.
 */
#include "platform/core/Stage.h"

#include <cassert>

#include "platform/core/Action.h"
#include "platform/core/Renderer.h"
#include "platform/core/Scene.h"

namespace platform {

namespace {
Stage* currentStage = nullptr;
}

Stage::Stage(TextureLoader& textureLoader, TextShaper& textShaper)
    : textShaper_(textShaper), textures_(resources_, textureLoader), spriteFrames_(resources_, textures_) {
  assert(currentStage == nullptr && "only one stage at a time");
  currentStage = this;
}

Stage::~Stage() {
  // Set first, so nodes detached during teardown die at once instead of joining released_ while it
  // is being emptied. currentStage is cleared last, as dying nodes may still need the stage.
  destroying_ = true;
  if (scene_ && scene_->isRunning()) scene_->onExit();
  pendingScene_.reset();
  prepared_.reset();
  scene_.reset();
  released_.clear();
  currentStage = nullptr;
}

Stage& Stage::current() {
  assert(currentStage && "no stage exists");
  return *currentStage;
}

Stage* Stage::currentOrNull() { return currentStage; }

void Stage::setView(std::unique_ptr<View> view) { view_ = std::move(view); }

std::unique_ptr<View> Stage::createView(const std::string& title) const {
  if (viewFactory_) return viewFactory_(title);
  return std::make_unique<View>(title, Size{320, 480});
}

Size Stage::designSize() const { return view_ ? view_->designResolutionSize() : Size{}; }

Vec2 Stage::visibleOrigin() const { return view_ ? view_->visibleOrigin() : Vec2{}; }

Size Stage::visibleSize() const { return view_ ? view_->visibleSize() : Size{}; }

Rect Stage::layoutRect() const { return view_ ? view_->layoutRect() : Rect{}; }

void Stage::stepFrame(float dt) {
  if (!animating_) return;
  applyPendingScene();
  actions_.update(dt);
  scheduler_.update(dt);
  released_.clear();
  // Must follow released_.clear(): until then the old scene's sprites hold their textures, and
  // removeUnused() would keep them.
  if (sceneReplaced_) {
    sceneReplaced_ = false;
    textures_.removeUnused();
  }
  gameTime_ += dt;
}

void Stage::render(Renderer& renderer) {
  actions_.bringAllUpToDate();
  if (scene_) scene_->visit(renderer, Transform{}, 255);
}

void Stage::runWithScene(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  if (scene_) {
    replaceScene(std::move(scene));
    return;
  }
  scene_ = std::move(scene);
  scene_->onEnter();
}

void Stage::replaceScene(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  if (!scene_) {
    runWithScene(std::move(scene));
    return;
  }
  // A second request before the next frame destroys the first scene, which then never gets
  // onEnter().
  pendingScene_ = std::move(scene);
}

void Stage::prepareScene(std::unique_ptr<Scene> scene) { prepared_ = std::move(scene); }

// The move empties prepared_, so with nothing prepared, or on a second call, replaceScene() gets
// null and does nothing.
void Stage::runPreparedScene() { replaceScene(std::move(prepared_)); }

void Stage::applyPendingScene() {
  if (!pendingScene_) return;
  scene_->onExit();
  // The old scene may be the caller's own scene: keep it until the frame ends.
  released_.push_back(std::move(scene_));
  sceneReplaced_ = true;
  scene_ = std::move(pendingScene_);
  scene_->onEnter();
}

void Stage::releaseAtFrameEnd(std::unique_ptr<Node> node) {
  if (!node) return;
  if (destroying_) return;  // node dies here, as its tree is being torn down
  released_.push_back(std::move(node));
}

void Stage::forgetNode(Node& node) {
  scheduler_.forget(node);
  actions_.forget(node);
  touches_.forget(node);
}

}  // namespace platform
