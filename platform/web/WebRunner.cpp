/*
 * Starts the game in the page and drives it from the browser's animation frames. launch runs the
 * launch parts one by one, each in its own task, and the last step of startGame registers
 * frameCallback. Each frame then follows the page's size, delivers input and queued results, steps
 * the game, and lets the picture preparation decide with presentWhenReady whether to draw now or
 * hold. Page visibility switches background_, which stops stepping and drawing but not the
 * delivery of results.
 */
#include "platform/web/WebRunner.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/Stage.h"
#include "platform/core/View.h"
#include "platform/sdl/BrowserUrlOpener.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/TouchInput.h"
#include "platform/services/DeferredAudio.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/text/TtfTextShaper.h"
#include "platform/web/CanvasWindow.h"
#include "platform/web/FetchHttpClient.h"
#include "platform/web/IndexedDbStore.h"
#include "platform/web/PicturePreparation.h"
#include "platform/web/WebFacebookShare.h"
#include "platform/web/WebHost.h"
#include "platform/web/WebMessageBox.h"
#include "platform/web/WebShare.h"

namespace platform {

namespace {

// A frame that took longer than this (a stall, a tab brought back) counts as this long.
constexpr double kLongestFrame = 0.25;
constexpr const char* kGameName = "Glacimo Factory";
// The longest a frame waits for its pictures (ms); then its draw decodes and uploads what is missing.
constexpr double kLongestHold = 1500;
// The longest the loading screen stands for the game's first scene (ms): a first scene that stays is drawn.
constexpr double kLongestStandIn = 3000;

// Null until startGame has succeeded, so the page's calls find no half-built game; the runner does
// not belong to this pointer.
WebRunner* current = nullptr;

// Whether the stage shows the production screen (its layer named so), the page's start being over.
bool showsProduction(Stage& stage) {
  Scene* scene = stage.runningScene();
  const Node* layer = scene ? scene->findByName("gameLayer") : nullptr;
  return layer && layer->isVisibleOnScreen();
}

EM_JS(int, glacimoFrameWidth, (), { return GlacimoPage.frame().width; });
EM_JS(int, glacimoFrameHeight, (), { return GlacimoPage.frame().height; });
// False when the browser refused the new tab (a pop-up blocker).
EM_JS(bool, glacimoOpenLink, (const char* url), { return GlacimoPage.openLink(UTF8ToString(url)); });
EM_JS(void, glacimoGameStarted, (), { GlacimoPage.gameStarted(); });
EM_JS(void, glacimoFirstFrameDrawn, (), { GlacimoPage.firstFrameDrawn(); });
EM_JS(void, glacimoFlushStore, (), { GlacimoPage.store.flush(); });

}  // namespace

WebRunner::WebRunner(std::string siteUrl, SaveSchema schema)
    : siteUrl_(std::move(siteUrl)), schema_(std::move(schema)), session_(SDL_INIT_VIDEO | SDL_INIT_EVENTS) {}

// The main loop is cancelled before anything is destroyed, since a frame uses all of these
// objects. The stage goes before the text shaper it was built with.
WebRunner::~WebRunner() {
  if (current == this) current = nullptr;
  emscripten_cancel_main_loop();
  // The scene may still play or stop sounds and touch the store while it goes.
  stage_.reset();
  preparation_.reset();
  application_.reset();
  textShaper_.reset();
}

WebRunner* WebRunner::running() { return current; }

// Each side is at least 1, so a page of 0 by 0 gives a 1 by 1 frame and never an empty one.
Size WebRunner::pageFrame() {
  return {static_cast<float>(std::max(1, glacimoFrameWidth())), static_cast<float>(std::max(1, glacimoFrameHeight()))};
}

void WebRunner::launch(std::unique_ptr<Application> application, std::string fontPath, std::string artRoot,
                       std::function<void()> failed) {
  application_ = std::move(application);
  fontPath_ = std::move(fontPath);
  artRoot_ = std::move(artRoot);
  failed_ = std::move(failed);
  continueLaunch(this);
}

void WebRunner::continueLaunch(void* runner) {
  auto& self = *static_cast<WebRunner*>(runner);
  // The index moves on before the part runs, so the next call takes the next part. A part that
  // returns false ends the launch: failed_ is called and nothing more is scheduled.
  const LaunchPart part = kLaunchParts[self.launchPartsDone_++];
  if (!(self.*part)()) {
    self.failed_();
    return;
  }
  // Each part in a task of its own, so the page can draw and answer in between.
  if (self.launchPartsDone_ < kLaunchParts.size()) emscripten_async_call(continueLaunch, runner, 0);
}

bool WebRunner::openFont() {
  textShaper_ = std::make_unique<TtfTextShaper>(FontLocation{fontPath_, 0});
  if (const auto problem = textShaper_->openProblem()) {
    log("font: the game's font %s cannot be used: %s", fontPath_.c_str(), problem->c_str());
    return false;
  }
  return true;
}

bool WebRunner::openCanvas() {
  if (!session_.ok()) return false;
  frame_ = pageFrame();
  window_ = std::make_unique<CanvasWindow>(frame_);
  return window_->ok();
}

// Needs the font and the canvas opened first: the stage takes *textShaper_, and the views take the
// size in frame_. Returns false when the application reports missing art, before the runner is
// made current or any frame is scheduled.
bool WebRunner::startGame() {
  store_ = std::make_unique<IndexedDbStore>(schema_);
  // The audio device is not opened here; the function given runs later, and handleEvent asks for
  // it at the first touch.
  audio_ = std::make_unique<DeferredAudio>([] { return openAudioOrSilence(); });
  http_ = std::make_unique<FetchHttpClient>();
  urlOpener_ = std::make_unique<BrowserUrlOpener>([](const std::string& url) {
    if (glacimoOpenLink(url.c_str())) return true;
    log("the browser did not open %s in a new tab", url.c_str());
    return false;
  });
  shareSheet_ = std::make_unique<WebShare>(kGameName, siteUrl_);
  messageBox_ = std::make_unique<WebMessageBox>();
  host_ = std::make_unique<WebHost>(*shareSheet_, *urlOpener_, siteUrl_);
  facebook_ = std::make_unique<WebFacebookShare>(*shareSheet_, *urlOpener_, mainQueue_, siteUrl_);
  random_.seed(std::random_device{}());
  // The set holds plain pointers; the runner keeps ownership of every service in it.
  installed_ = std::make_unique<InstalledServices>(ServiceSet{.audio = audio_.get(),
                                                                .store = store_.get(),
                                                                .http = http_.get(),
                                                                .urlOpener = urlOpener_.get(),
                                                                .facebook = facebook_.get(),
                                                                .host = host_.get(),
                                                                .messageBox = messageBox_.get(),
                                                                .clock = &clock_,
                                                                .random = &random_});

  // stage_ is read when the function is called, not now, so it may be created just below. Without
  // a view it answers 0 rows left, which counts as uploaded.
  preparation_ = std::make_unique<PicturePreparation>(pictureDecoder_, [this](const Texture& texture, int rows) {
    return stage_->view() ? window_->uploadAhead(*stage_->view(), texture, rows) : 0;
  });
  stage_ = std::make_unique<Stage>(textureLoader_, *textShaper_);
  stage_->resources().setRoot(artRoot_);
  const Size frame = frame_;
  stage_->setViewFactory([frame](const std::string& title) { return std::make_unique<View>(title, frame); });
  if (application_->applicationDidFinishLaunching() == LaunchResult::MissingArt) return false;
  // The application may have set its own view while launching; otherwise one is made here, because
  // frames without a view draw nothing.
  if (!stage_->view()) stage_->setView(stage_->createView(kGameName));
  launchScene_ = stage_->runningScene();
  launchedAt_ = emscripten_get_now();

  current = this;
  // Gives the first frame a real starting time, so its step covers only the wait since launch.
  lastFrameTime_ = emscripten_get_now() / 1000;
  // The browser's animation frames: none while the page is hidden.
  emscripten_set_main_loop_arg(frameCallback, this, 0, false);
  glacimoGameStarted();
  return true;
}

void WebRunner::frameCallback(void* runner) { static_cast<WebRunner*>(runner)->frame(); }

void WebRunner::frame() {
  const auto started = std::chrono::steady_clock::now();
  const double now = emscripten_get_now() / 1000;
  // A gap of 2 s steps the game by 0.25 s, and a clock that went back gives 0 rather than a
  // negative step.
  const double dt = std::clamp(now - lastFrameTime_, 0.0, kLongestFrame);
  lastFrameTime_ = now;
  followPage();
  for (SDL_Event event; SDL_PollEvent(&event);) handleEvent(event);
  mainQueue_.drain();
  http_->deliverCompletions();
  // Events, queued calls and HTTP results above are still handled in the background; stepping,
  // drawing and the frame counts stop.
  if (background_) return;
  audio_->step();
  ++framesRun_;
  if (stage_->isAnimating()) stage_->stepFrame(static_cast<float>(dt));
  if (stage_->view()) {
    // Must come before the preparation, which reads the list of pictures from shownFrame_.
    const bool changed = shownFrame_.update(*stage_);
    const bool standIn = showsLaunchScene();
    // While the loading screen stands in, null is passed: the launch scene's pictures are left
    // alone and the budget goes to the prepared scene.
    const bool ready = preparation_->step(standIn ? nullptr : &shownFrame_, *stage_, started);
    if (standIn) {
      shownFrame_.invalidate();
    } else if (changed) {
      presentWhenReady(ready);
    }
  }
  frameTimes_.add(emscripten_get_now() / 1000 - now);
}

bool WebRunner::showsLaunchScene() {
  if (!launchScene_) return false;
  if (stage_->runningScene() == launchScene_ && emscripten_get_now() - launchedAt_ < kLongestStandIn) return true;
  launchScene_ = nullptr;
  return false;
}

void WebRunner::presentWhenReady(bool ready) {
  const double now = emscripten_get_now();
  if (!ready) {
    // Zero means no hold is under way. If pictures are first missing at 10000 ms, frames are held
    // until 11500 ms and then drawn regardless.
    if (heldSince_ == 0) heldSince_ = now;
    if (now - heldSince_ < kLongestHold) {
      // Listed anew next frame, whether or not it changes meanwhile.
      shownFrame_.invalidate();
      return;
    }
  }
  // The next hold starts its own full wait.
  heldSince_ = 0;
  window_->present(*stage_->view(), shownFrame_);
  ++framesDrawn_;
  if (!anyFrameDrawn_) {
    anyFrameDrawn_ = true;
    glacimoFirstFrameDrawn();
  }
  if (firstProductionFrame_ == 0 && showsProduction(*stage_)) firstProductionFrame_ = emscripten_get_now();
}

void WebRunner::followPage() {
  const Size frame = pageFrame();
  // Without a view frame_ is left as it was, so the new size is still noticed once a view exists.
  if (frame == frame_ || !stage_->view()) return;
  frame_ = frame;
  window_->resize(frame);
  shownFrame_.invalidate();
  // The active touch began in the old size's coordinates, so it is cancelled before the view
  // changes.
  stage_->touches().cancelActiveTouch();
  stage_->view()->setFrameSize(frame);
  application_->applicationScreenSizeChanged();
}

void WebRunner::handleEvent(const SDL_Event& event) {
  if (!stage_->view()) return;
  const auto signal = touchSignalFor(event, frame_, frame_);
  if (!signal || background_) return;
  const Vec2 world = stage_->view()->framePixelToWorld(signal->framePixel);
  TouchDispatcher& touches = stage_->touches();
  switch (signal->phase) {
    case TouchPhase::Began:
      // The browser lets the page's sound start now that the player has touched it.
      audio_->open();
      touches.touchBegan(signal->id, world);
      return;
    case TouchPhase::Moved: touches.touchMoved(signal->id, world); return;
    case TouchPhase::Ended: touches.touchEnded(signal->id, world); return;
    case TouchPhase::Cancelled: touches.touchCancelled(signal->id, world); return;
  }
}

void WebRunner::enterBackground() {
  // Repeated calls do nothing, so the application is told once for each time it goes to the
  // background.
  if (background_ || !application_) return;
  background_ = true;
  log("the game goes to the background");
  stage_->touches().cancelActiveTouch();
  application_->applicationDidEnterBackground();
  // Flushed last, so that whatever the application stores in its background handler is included.
  glacimoFlushStore();
}

void WebRunner::enterForeground() {
  if (!background_) return;
  background_ = false;
  log("the game comes back to the foreground");
  application_->applicationWillEnterForeground();
  // The hidden time is no frame's time, and the canvas may have lost its pixels.
  lastFrameTime_ = emscripten_get_now() / 1000;
  shownFrame_.invalidate();
}

}  // namespace platform

// Called by the page with nonzero when it is hidden; before the game has started there is no
// runner and the call does nothing.
extern "C" EMSCRIPTEN_KEEPALIVE void glacimo_page_visibility(int hidden) {
  platform::WebRunner* runner = platform::WebRunner::running();
  if (!runner) return;
  if (hidden) {
    runner->enterBackground();
  } else {
    runner->enterForeground();
  }
}
