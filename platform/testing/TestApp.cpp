/*
 * Builds a stage, a text shaper and a set of fakes, then lets a test drive them by hand. Touch
 * helpers feed the stage's touch handling, and tap and drag put frames between the touches so that
 * the scene can react. Lookups and render read the running scene as the last frame left it. Log
 * lines gather behind a mutex through a sink that points at this object, so the destructor has to
 * remove it.
 */
#include "platform/testing/TestApp.h"

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"

namespace platform {

namespace {
constexpr int kTouchId = 1;
}

TestApp::TestApp(Size frameSize, std::string resourceRoot) {
  setLogSink([this](const std::string& line) {
    std::scoped_lock lock(logMutex_);
    logLines_.push_back(line);
  });
  // Without a font an empty location goes in: the shaper then measures every text as empty, and
  // the stage still comes up.
  textShaper_ = std::make_unique<TtfTextShaper>(findGameFont().value_or(FontLocation{}));
  stage_ = std::make_unique<Stage>(textureLoader_, *textShaper_);
  stage_->resources().setRoot(std::move(resourceRoot));
  // frameSize is captured by value because the stage keeps the factory after this constructor's
  // argument is gone.
  stage_->setViewFactory([frameSize](const std::string& title) { return std::make_unique<View>(title, frameSize); });
  stage_->setView(stage_->createView("test"));

  installed_ = std::make_unique<InstalledServices>(ServiceSet{.audio = &audio,
                                                                .store = &store,
                                                                .http = &http,
                                                                .urlOpener = &urlOpener,
                                                                .facebook = &facebook,
                                                                .host = &host,
                                                                .messageBox = &messageBox,
                                                                .clock = &clock,
                                                                .random = &random});
}

TestApp::~TestApp() {
  // The stage goes first, while the application, shaper and loader still exist. Left to member
  // order, application_ would be destroyed before it.
  stage_.reset();
  application_.reset();
  // Removed last, so that lines logged during the teardown above still find a live mutex and
  // vector.
  setLogSink(nullptr);
}

bool TestApp::launch(std::unique_ptr<Application> application) {
  application_ = std::move(application);
  return application_->applicationDidFinishLaunching() == LaunchResult::Running;
}

void TestApp::enterBackground() {
  // Cancelled before the application hears of it, and also when no application was launched.
  stage_->touches().cancelActiveTouch();
  if (application_) application_->applicationDidEnterBackground();
}

void TestApp::enterForeground() {
  if (application_) application_->applicationWillEnterForeground();
}

void TestApp::step(float dt) { stage_->stepFrame(dt); }

// Adding a half rounds to the nearest frame: at 1/60, 0.01 seconds gives 0.6 + 0.5, so one frame,
// and 0.008 gives none. dt divides, so it must be above zero.
void TestApp::run(float seconds, float dt) {
  // Count frames rather than add up floats, so runs of equal length have equal frames.
  const auto frames = static_cast<long>(seconds / dt + 0.5f);
  for (long i = 0; i < frames; ++i) step(dt);
}

void TestApp::touchBegin(Vec2 point) { stage_->touches().touchBegan(kTouchId, point); }
void TestApp::touchMove(Vec2 point) { stage_->touches().touchMoved(kTouchId, point); }
void TestApp::touchEnd(Vec2 point) { stage_->touches().touchEnded(kTouchId, point); }
void TestApp::touchCancel() { stage_->touches().cancelActiveTouch(); }

void TestApp::tap(Vec2 point) {
  touchBegin(point);
  step();
  touchEnd(point);
  step();
}

void TestApp::drag(Vec2 from, Vec2 to, int moves) {
  touchBegin(from);
  step();
  for (int i = 1; i <= moves; ++i) {
    // With 4 moves the touch visits 25, 50, 75 and 100 percent of the way. With 0 moves the loop
    // is skipped and the touch ends at the target without having moved.
    const float progress = static_cast<float>(i) / static_cast<float>(moves);
    touchMove(from + (to - from) * progress);
    step();
  }
  touchEnd(to);
  step();
}

Node* TestApp::find(const std::string& name) {
  Scene* scene = stage_->runningScene();
  return scene ? scene->findByName(name) : nullptr;
}

std::vector<Node*> TestApp::findAll(const std::function<bool(Node&)>& matches) {
  std::vector<Node*> found;
  if (Scene* scene = stage_->runningScene()) {
    scene->walk([&](Node& node) {
      // The pointers are borrowed from the scene and go stale once a later frame removes a node.
      if (matches(node)) found.push_back(&node);
    });
  }
  return found;
}

RecordingRenderer TestApp::render() {
  RecordingRenderer renderer;
  stage_->render(renderer);
  return renderer;
}

std::vector<std::string> TestApp::logLines() const {
  std::scoped_lock lock(logMutex_);
  return logLines_;
}

bool TestApp::logged(const std::string& text) const {
  std::scoped_lock lock(logMutex_);
  for (const std::string& line : logLines_) {
    // A case-sensitive substring match; an empty text matches as soon as one line exists.
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace platform
