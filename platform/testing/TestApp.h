#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Geometry.h"
#include "platform/core/Stage.h"
#include "platform/services/Services.h"
#include "platform/testing/FakeAudio.h"
#include "platform/testing/FakeClock.h"
#include "platform/testing/FakeHost.h"
#include "platform/testing/FakeNetwork.h"
#include "platform/testing/HeaderOnlyTextureLoader.h"
#include "platform/testing/MemoryStore.h"
#include "platform/testing/PrintGeometry.h"
#include "platform/testing/RecordingRenderer.h"
#include "platform/text/TtfTextShaper.h"

namespace platform {

// The game without a window: a stage with a frame of any size, fake
// services a test can read and answer, frames stepped by hand and touches
// sent at points. Everything runs on the calling thread, deterministically.
class TestApp {
 public:
  // A stage whose view has the given frame size in pixels; art comes from the game's assets.
  explicit TestApp(Size frameSize = {720, 1280}, std::string resourceRoot = GLACIMO_ASSETS_DIR);
  ~TestApp();
  TestApp(const TestApp&) = delete;
  TestApp& operator=(const TestApp&) = delete;

  Stage& stage() { return *stage_; }

  // Starts an application as the platform does at launch; true when its first scene runs.
  bool launch(std::unique_ptr<Application> application);
  Application* application() const { return application_.get(); }
  // The lifecycle calls the platform makes when the game is hidden and shown again.
  void enterBackground();
  void enterForeground();

  // Runs one frame of dt seconds.
  void step(float dt = 1.0f / 60);
  // Runs frames of dt seconds until seconds have passed.
  void run(float seconds, float dt = 1.0f / 60);

  // Touches at world points (design points, y up).
  void touchBegin(Vec2 point);
  void touchMove(Vec2 point);
  void touchEnd(Vec2 point);
  void touchCancel();
  // A touch that begins and ends at one point, with a frame in between.
  void tap(Vec2 point);
  // A touch from one point to another in a number of moves, a frame each.
  void drag(Vec2 from, Vec2 to, int moves = 10);

  // The first node of that name in the running scene, or null.
  Node* find(const std::string& name);
  template <class T>
  T* find(const std::string& name) {
    return dynamic_cast<T*>(find(name));
  }
  // Every node of the running scene that matches.
  std::vector<Node*> findAll(const std::function<bool(Node&)>& matches);

  // Draws the running scene and returns what was drawn.
  RecordingRenderer render();

  // The log lines written since the app was made, as they stand now.
  std::vector<std::string> logLines() const;
  // True when some log line contains the text.
  bool logged(const std::string& text) const;

  FakeAudio audio;
  MemoryStore store;
  FakeHttp http;
  FakeUrlOpener urlOpener;
  FakeFacebook facebook;
  FakeHost host;
  FakeMessageBox messageBox;
  FakeClock clock;
  FakeRandom random;

 private:
  // Declared after the fakes, so the registry lets go of them before they are destroyed.
  std::unique_ptr<InstalledServices> installed_;
  HeaderOnlyTextureLoader textureLoader_;
  std::unique_ptr<TtfTextShaper> textShaper_;
  std::unique_ptr<Stage> stage_;
  std::unique_ptr<Application> application_;
  // Filled by the log sink on whichever thread logs, read on the test's.
  mutable std::mutex logMutex_;
  std::vector<std::string> logLines_;
};

}  // namespace platform
