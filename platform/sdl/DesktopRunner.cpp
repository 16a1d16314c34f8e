#include "platform/sdl/DesktopRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <random>
#include <thread>

#include "platform/core/Application.h"
#include "platform/core/Scene.h"
#include "platform/core/Stage.h"
#include "platform/sdl/BackgroundBackup.h"
#include "platform/sdl/BrowserFacebookShare.h"
#include "platform/sdl/BrowserUrlOpener.h"
#include "platform/sdl/CurlHttpClient.h"
#include "platform/sdl/DesktopHost.h"
#include "platform/sdl/DesktopMessageBox.h"
#include "platform/sdl/GameFont.h"
#include "platform/sdl/LargeBlocks.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/SceneDump.h"
#include "platform/sdl/ScenePreparation.h"
#include "platform/sdl/SilentAudio.h"
#include "platform/sdl/SoftwareCanvas.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/store/DataFolder.h"
#include "platform/store/SqliteStore.h"
#include "platform/text/TtfTextShaper.h"

namespace platform {

namespace {

// A frame that took longer than this (a stall, a debugger) counts as this long.
constexpr double kLongestFrame = 0.25;
// The wall time of production ticks a headless run saves at once: frames run
// thousands of times faster than real time there, and a save per tick would
// cost more than the game and grow the save's log faster than it is copied back.
constexpr std::chrono::milliseconds kHeadlessTickGroup{50};
constexpr const char* kWindowTitle = "Glacimo Factory";
constexpr const char* kBackupTimer = "save backups";
// How far one notch of the mouse wheel scrolls, in design points: a third of a shop row.
constexpr float kPointsPerWheelNotch = 20;
// The frames a window's shape may give, as --frame takes them.
constexpr float kSmallestFrame = 16;
constexpr float kLargestFrame = 8192;

const char* phaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  // Reached only by a value outside the enum; a case for a new phase belongs in the switch.
  return "?";
}

}  // namespace

// A headless run starts no SDL subsystem at all. frameStats_ exists only when its file was asked
// for, and the loops test it before each use.
DesktopRunner::DesktopRunner(DesktopOptions options, std::vector<ScriptEvent> script, std::string siteUrl,
                             SaveSchema schema)
    : options_(std::move(options)),
      scriptEvents_(std::move(script)),
      siteUrl_(std::move(siteUrl)),
      schema_(std::move(schema)),
      session_(options_.headless ? 0 : SDL_INIT_VIDEO | SDL_INIT_EVENTS) {
  returnLargeBlocksWhenFreed();
  if (options_.frameStats) frameStats_.emplace();
}

DesktopRunner::~DesktopRunner() {
  // Its thread ends before the pictures it decodes for do.
  preparation_.reset();
  // The scene may still play or stop sounds and touch the store while it goes.
  stage_.reset();
  application_.reset();
  textShaper_.reset();
}

bool DesktopRunner::launch(std::unique_ptr<Application> application) {
  // First of all, and before the save is touched: without its font the game can show none of its texts.
  textShaper_ = openGameFont(options_);
  if (!textShaper_) {
    failedLaunchStatus_ = kMissingFiles;
    return false;
  }
  if (!claimDataFolder()) return false;
  if (!session_.ok()) return false;
  application_ = std::move(application);
  const GraphicsContextAttributes bits = application_->graphicsContextAttributes();
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, bits.redBits);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, bits.greenBits);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, bits.blueBits);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, bits.alphaBits);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, bits.depthBits);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, bits.stencilBits);
  if (!options_.headless && !openWindow()) return false;

  installServices();
  stage_ = std::make_unique<Stage>(textureLoader_, *textShaper_);
  stage_->resources().setRoot(options_.assets.string());
  const Size frame = options_.frame;
  stage_->setViewFactory([frame](const std::string& title) { return std::make_unique<View>(title, frame); });

  if (application_->applicationDidFinishLaunching() == LaunchResult::MissingArt) {
    failedLaunchStatus_ = kMissingFiles;
    return false;
  }
  if (!stage_->view()) stage_->setView(stage_->createView(kWindowTitle));
  startBackups();
  script_.emplace(scriptEvents_, stage_->animationInterval());
  if (window_) {
    // Drawn while still hidden, so its pictures are decoded and uploaded
    // before the window opens, not in the first frame of the loop.
    drawWindow();
    // The window is titled as the game titled its view.
    window_->show(stage_->view()->title());
    shownFrame_.invalidate();
  }
  return true;
}

bool DesktopRunner::claimDataFolder() {
  // Before anything reads the save: a second game on it would undo the first one's changes.
  dataFolder_ = options_.dataDir.value_or(defaultDataFolder());
  dataFolderLock_.emplace(dataFolder_);
  // Only InUse stops the launch; every other state lets it go on.
  if (dataFolderLock_->state() != DataFolderLock::State::InUse) return true;
  log("the save in %s is in use by another running game: close that game first, or choose another folder with "
      "--data-dir",
      dataFolder_.c_str());
  failedLaunchStatus_ = kSaveInUse;
  return false;
}

void DesktopRunner::startBackups() {
  // A save played from memory is never written, so its file needs no more copies.
  if (!store_->persistent()) return;
  backups_ = std::make_unique<BackgroundBackup>(dataFolder_, mainQueue_);
  // The timer's lambda uses backups_ through this, so finishBackups() removes the timer before the
  // last copy.
  stage_->scheduler().scheduleTimer([this] { backups_->start(); }, kBackupInterval, kBackupTimer);
}

// The order matters: with the timer gone no further copy is started, wait() comes before drain()
// so that what the background work has posted to mainQueue_ is run, and only then is the last copy
// made.
void DesktopRunner::finishBackups() {
  if (!backups_) return;
  stage_->scheduler().unscheduleTimer(kBackupTimer);
  backups_->wait();
  mainQueue_.drain();
  backups_->makeNow();
}

bool DesktopRunner::openWindow() {
  window_.emplace(kWindowTitle, options_.frame, options_.zoom, options_.windowDrawing);
  if (window_->ok()) return true;
  window_.reset();
  return false;
}

void DesktopRunner::installServices() {
  store_ = std::make_unique<SqliteStore>(dataFolder_, schema_);
  if (options_.headless) {
    if (!options_.saveEachTick) store_->groupTransactions(kHeadlessTickGroup);
    audio_ = std::make_unique<SilentAudio>();
  } else {
    audio_ = openAudioOrSilence();
  }
  http_ = std::make_unique<CurlHttpClient>();
  if (options_.headless) {
    // Nobody watches a headless run: log the address instead of starting a browser.
    urlOpener_ = std::make_unique<BrowserUrlOpener>([](const std::string& url) {
      log("would open %s in the browser", url.c_str());
      return true;
    });
  } else {
    urlOpener_ = std::make_unique<BrowserUrlOpener>();
  }
  messageBox_ = std::make_unique<DesktopMessageBox>(window_ ? window_->sdlWindow() : nullptr);
  host_ = std::make_unique<DesktopHost>(*urlOpener_, siteUrl_);
  facebook_ = std::make_unique<BrowserFacebookShare>(*urlOpener_, mainQueue_, siteUrl_);
  random_.seed(options_.seed.value_or(std::random_device{}()));

  installed_ = std::make_unique<InstalledServices>(ServiceSet{.audio = audio_.get(),
                                                                .store = store_.get(),
                                                                .http = http_.get(),
                                                                .urlOpener = urlOpener_.get(),
                                                                .facebook = facebook_.get(),
                                                                .host = host_.get(),
                                                                .messageBox = messageBox_.get(),
                                                                .clock = &clock_,
                                                                .random = &random_});
}

int DesktopRunner::run() {
  if (options_.headless) {
    runHeadless();
  } else {
    runWindowed();
  }
  store_->saveGrouped();
  finishBackups();
  return writeExitFiles() ? 0 : 1;
}

// The small tolerance absorbs rounding in the sum of frame times: ten steps of 0.1 add up to
// 0.9999999999999999, which would cost one frame too many for a limit of 1. Without --seconds this
// is always false.
bool DesktopRunner::timeIsUp() const { return options_.seconds && runTime_ >= *options_.seconds - 1e-9; }

void DesktopRunner::runHeadless() {
  while (!timeIsUp()) {
    if (frameStats_) frameStats_->beginFrame();
    awaitReplies();
    advance(stage_->animationInterval());
    // Nobody sees a headless frame; listed anyway, it looks at every node as a window does.
    if (options_.alwaysDraw) shownFrame_.update(*stage_);
    if (frameStats_) frameStats_->endFrame(stage_->runningScene());
  }
}

void DesktopRunner::awaitReplies() {
  // Frames run far faster than real time here, so a reply would otherwise
  // land at a run time that depends on the machine; the request limit bounds the wait.
  if (http_->outstanding() == 0) return;
  const auto deadline = std::chrono::steady_clock::now() + HttpLimits{}.whole + std::chrono::seconds(1);
  while (http_->outstanding() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    http_->pollCompletions();
  }
}

void DesktopRunner::runWindowed() {
  limiter_.restart();
  while (!quitRequested_ && !timeIsUp()) {
    if (!stage_->isAnimating()) {
      waitWhileStopped();
      continue;
    }
    // Events come before the step, so a touch takes effect in the frame about to be made.
    for (SDL_Event event; SDL_PollEvent(&event);) handleEvent(event);
    if (quitRequested_) break;
    const double waited = limiter_.waitForNextFrame(stage_->animationInterval());
    if (frameStats_) frameStats_->beginFrame();
    // After a stall of 3 seconds the game moves on by 0.25 only, and runTime_ falls behind the
    // real clock by the rest.
    advance(std::clamp(waited, 0.0, kLongestFrame));
    drawWindow();
    if (frameStats_) frameStats_->endFrame(stage_->runningScene());
  }
}

void DesktopRunner::waitWhileStopped() {
  // No frames while the game has stopped its loop: sleep in SDL until an
  // event comes, or until the script or the time limit needs the runner.
  std::optional<double> wake;
  if (script_ && !script_->finished()) wake = script_->nextTime();
  // The earlier of the two wins: at run time 10, with a script step at 12.5 and a limit of 11, the
  // sleep lasts at most 1000 ms.
  if (options_.seconds) wake = std::min(wake.value_or(*options_.seconds), *options_.seconds);
  const auto before = FrameLimiter::Clock::now();
  SDL_Event event;
  bool got = false;
  if (wake) {
    const double seconds = std::max(0.0, *wake - runTime_);
    // Rounded up, because 0.4 ms would otherwise become a timeout of 0 and the loop would spin
    // until the time had come.
    got = SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(seconds * 1000))) != 0;
  } else {
    got = SDL_WaitEvent(&event) != 0;
  }
  const double slept = std::chrono::duration<double>(FrameLimiter::Clock::now() - before).count();
  if (got) handleEvent(event);
  // The sleep counts in full, without the cap of kLongestFrame, so that runTime_ can reach the
  // moment it was waiting for.
  advance(slept);
  drawWindow();
  // The sleep is already in runTime_; without the restart the next frame would count it again.
  // skipInterval() below keeps it out of the frame statistics.
  limiter_.restart();
  if (frameStats_) frameStats_->skipInterval();
}

// Time moves first, so a script step due within this frame is applied before the stage steps.
// isAnimating() is asked last, because a step, a queued call or a reply may have stopped or
// resumed the loop.
void DesktopRunner::advance(double dt) {
  runTime_ += dt;
  if (script_) {
    for (const ScriptStep& step : script_->takeDue(runTime_)) applyScriptStep(step);
  }
  mainQueue_.drain();
  http_->pollCompletions();
  if (stage_->isAnimating()) stage_->stepFrame(static_cast<float>(dt));
}

void DesktopRunner::drawWindow() {
  if (!window_ || !stage_->view()) return;
  if (!preparation_) {
    preparation_ = std::make_unique<ScenePreparation>(
        [this](const Texture& texture) { window_->prepare(*stage_->view(), *stage_->preparedScene(), texture); });
  }
  preparation_->step(*stage_);
  // Listed every frame, so the frame on screen stays the one to compare with.
  const bool changed = shownFrame_.update(*stage_);
  if (!changed && !options_.alwaysDraw) return;
  const bool presented = window_->present(*stage_->view(), shownFrame_, options_.alwaysDraw || shownFrame_.drawnWhole());
  if (presented && frameStats_) frameStats_->countPresented();
}

void DesktopRunner::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quitRequested_ = true;
      return;
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_q && (event.key.keysym.mod & KMOD_CTRL)) quitRequested_ = true;
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      enterBackground();
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      enterForeground();
      return;
    case SDL_WINDOWEVENT:
      // The window's pixels are gone or of another size: the next frame is drawn whatever it shows.
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        shownFrame_.invalidate();
      }
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          enterBackground();
          return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          enterForeground();
          return;
        case SDL_WINDOWEVENT_CLOSE:
          quitRequested_ = true;
          return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (options_.followWindow) followWindowShape();
          return;
        default:
          return;
      }
    default:
      break;
  }
  if (!stage_->view()) return;
  const Size windowSize = window_ ? window_->size() : Size{};
  const Size frame = stage_->view()->frameSize();
  if (const auto signal = touchSignalFor(event, windowSize, frame)) handleTouch(*signal);
  if (event.type == SDL_MOUSEWHEEL) {
    int x = 0;
    int y = 0;
    SDL_GetMouseState(&x, &y);
    const Vec2 mouse{static_cast<float>(x), static_cast<float>(y)};
    if (const auto wheel = wheelSignalFor(event, mouse, windowSize, frame)) {
      scroll(stage_->view()->framePixelToWorld(wheel->framePixel), wheel->notches);
    }
  }
}

void DesktopRunner::scroll(Vec2 world, double notches) {
  // A notch turned away from the player shows what lies above, as a finger dragging down would.
  const float dy = -static_cast<float>(notches) * kPointsPerWheelNotch;
  if (options_.logTouches) log("scroll of %.1f points at %.1f, %.1f", dy, world.x, world.y);
  stage_->touches().scroll(world, dy);
}

void DesktopRunner::followWindowShape() {
  const Size shape = window_->frameOfItsShape();
  const Size frame{std::clamp(std::round(shape.width), kSmallestFrame, kLargestFrame),
                   std::clamp(std::round(shape.height), kSmallestFrame, kLargestFrame)};
  if (frame == stage_->view()->frameSize()) return;
  debugLog("the frame follows the window: %.0fx%.0f", frame.width, frame.height);
  stage_->touches().cancelActiveTouch();
  stage_->view()->setFrameSize(frame);
  application_->applicationScreenSizeChanged();
}

void DesktopRunner::handleTouch(const TouchSignal& signal) {
  if (!stage_->view()) return;
  touch(signal.phase, signal.id, stage_->view()->framePixelToWorld(signal.framePixel));
}

// Mouse, finger and script touches all meet here, with the point already in world coordinates.
// Script steps bring such points themselves, while handleTouch() converts frame pixels first.
void DesktopRunner::touch(TouchPhase phase, int id, Vec2 world) {
  if (options_.logTouches) log("touch %s at %.1f, %.1f", phaseName(phase), world.x, world.y);
  TouchDispatcher& touches = stage_->touches();
  switch (phase) {
    case TouchPhase::Began: touches.touchBegan(id, world); return;
    case TouchPhase::Moved: touches.touchMoved(id, world); return;
    case TouchPhase::Ended: touches.touchEnded(id, world); return;
    case TouchPhase::Cancelled: touches.touchCancelled(id, world); return;
  }
}

void DesktopRunner::applyScriptStep(const ScriptStep& step) {
  // Script touches use their own identifier, apart from the mouse's and the fingers'.
  constexpr int kScriptTouch = -1;
  switch (step.kind) {
    case ScriptStep::Kind::TouchBegan: touch(TouchPhase::Began, kScriptTouch, step.point); return;
    case ScriptStep::Kind::TouchMoved: touch(TouchPhase::Moved, kScriptTouch, step.point); return;
    case ScriptStep::Kind::TouchEnded: touch(TouchPhase::Ended, kScriptTouch, step.point); return;
    case ScriptStep::Kind::Wheel: scroll(step.point, step.notches); return;
    case ScriptStep::Kind::Background: enterBackground(); return;
    case ScriptStep::Kind::Foreground: enterForeground(); return;
  }
}

void DesktopRunner::enterBackground() {
  if (background_) return;
  background_ = true;
  debugLog("the game goes to the background");
  stage_->touches().cancelActiveTouch();
  application_->applicationDidEnterBackground();
  // A game in the background may be ended without notice.
  store_->saveGrouped();
}

void DesktopRunner::enterForeground() {
  if (!background_) return;
  background_ = false;
  debugLog("the game comes back to the foreground");
  application_->applicationWillEnterForeground();
  limiter_.restart();
  shownFrame_.invalidate();
}

bool DesktopRunner::writeExitFiles() {
  bool written = true;
  if (options_.screenshot) {
    const Size frame = stage_->view() ? stage_->view()->frameSize() : options_.frame;
    SoftwareCanvas canvas(static_cast<int>(frame.width), static_cast<int>(frame.height));
    canvas.draw(*stage_);
    written = canvas.savePng(options_.screenshot->string()) && written;
  }
  if (options_.sceneDump) {
    std::ofstream file(*options_.sceneDump, std::ios::binary);
    if (Scene* scene = stage_->runningScene()) file << sceneToJson(*scene, {stage_->visibleOrigin(), stage_->visibleSize()});
    if (!file) {
      log("cannot write the scene dump %s", options_.sceneDump->string().c_str());
      written = false;
    }
  }
  if (frameStats_) written = frameStats_->write(*options_.frameStats) && written;
  return written;
}

}  // namespace platform
