#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ActionManager.h"
#include "platform/core/Resources.h"
#include "platform/core/Scheduler.h"
#include "platform/core/SpriteFrameCache.h"
#include "platform/core/TextureCache.h"
#include "platform/core/TouchDispatcher.h"
#include "platform/core/View.h"

namespace platform {

class Node;
class Renderer;
class Scene;
class TextShaper;
class TextureLoader;

// The stage: the running scene, the frame loop, the display metrics and the
// shared caches. A backend (the desktop program or a test) creates exactly
// one; while it lives, Stage::current() reaches it.
class Stage {
 public:
  using ViewFactory = std::function<std::unique_ptr<View>(const std::string& title)>;

  Stage(TextureLoader& textureLoader, TextShaper& textShaper);
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  // The stage of this process; only valid while one exists.
  static Stage& current();
  static Stage* currentOrNull();

  // ----- Display -----
  // The view, or null before one is set.
  View* view() const { return view_.get(); }
  void setView(std::unique_ptr<View> view);
  // Makes a view the way the backend does (window or offscreen frame).
  std::unique_ptr<View> createView(const std::string& title) const;
  void setViewFactory(ViewFactory factory) { viewFactory_ = std::move(factory); }
  // The design area's size (the frame size before a design resolution is set).
  Size designSize() const;
  Vec2 visibleOrigin() const;
  Size visibleSize() const;
  // The visible part of the design area, in design points, and its centre.
  Rect visibleRect() const { return {visibleOrigin(), visibleSize()}; }
  Vec2 visibleCentre() const { return visibleRect().centre(); }
  // The part of the visible area that screens lay out in alike on every frame (see View::layoutRect).
  Rect layoutRect() const;
  // Pixels of art per design point: picture sizes in points are pixel sizes divided by it.
  void setContentScaleFactor(float factor) { contentScaleFactor_ = factor; }
  float contentScaleFactor() const { return contentScaleFactor_; }
  void setDisplayStats(bool shown) { displayStats_ = shown; }
  bool displayStats() const { return displayStats_; }

  // ----- Frame loop -----
  void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
  double animationInterval() const { return animationInterval_; }
  // Stops and restarts the frame loop: while stopped, frames do nothing.
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  // Runs one frame of dt seconds: a pending scene change, actions, updates, scheduled calls.
  void stepFrame(float dt);
  // Draws the running scene.
  void render(Renderer& renderer);
  // Total time of the frames run so far.
  double gameTime() const { return gameTime_; }

  // ----- Scenes -----
  // Runs the first scene at once.
  void runWithScene(std::unique_ptr<Scene> scene);
  // Replaces the running scene at the start of the next frame (at once if none runs).
  void replaceScene(std::unique_ptr<Scene> scene);
  Scene* runningScene() const { return scene_.get(); }
  // Keeps a scene built ahead of its turn (while a splash shows), so the
  // backend can make its pictures and texts ready meanwhile; it does not run.
  void prepareScene(std::unique_ptr<Scene> scene);
  // The scene kept by prepareScene(), or null.
  Scene* preparedScene() const { return prepared_.get(); }
  // Replaces the running scene with the prepared one at the start of the next frame.
  void runPreparedScene();

  // ----- Shared parts -----
  Resources& resources() { return resources_; }
  TextureCache& textures() { return textures_; }
  SpriteFrameCache& spriteFrames() { return spriteFrames_; }
  Scheduler& scheduler() { return scheduler_; }
  ActionManager& actions() { return actions_; }
  TouchDispatcher& touches() { return touches_; }
  TextShaper& textShaper() { return textShaper_; }

  // Keeps a detached node alive until the frame ends, so code still running on it stays safe.
  void releaseAtFrameEnd(std::unique_ptr<Node> node);
  // Called by a node's destructor: drops its updates, actions and listeners.
  void forgetNode(Node& node);

 private:
  void applyPendingScene();

  TextShaper& textShaper_;
  Resources resources_;
  TextureCache textures_;
  SpriteFrameCache spriteFrames_;
  Scheduler scheduler_;
  ActionManager actions_;
  TouchDispatcher touches_;
  std::unique_ptr<View> view_;
  ViewFactory viewFactory_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Scene> pendingScene_;
  std::unique_ptr<Scene> prepared_;
  std::vector<std::unique_ptr<Node>> released_;
  // Set when a scene gave way this frame: its pictures are let go once it is gone.
  bool sceneReplaced_ = false;
  float contentScaleFactor_ = 1;
  double animationInterval_ = 1.0 / 60;
  double gameTime_ = 0;
  bool animating_ = true;
  bool displayStats_ = false;
  bool destroying_ = false;
};

}  // namespace platform
