#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/core/ShownFrame.h"
#include "platform/sdl/FrameTimeHistogram.h"
#include "platform/sdl/MainThreadQueue.h"
#include "platform/sdl/SdlSession.h"
#include "platform/sdl/SdlTextureLoader.h"
#include "platform/services/SaveSchema.h"
#include "platform/services/SeededRandom.h"
#include "platform/services/SystemClock.h"
#include "platform/web/WebPictureDecoder.h"

union SDL_Event;

namespace platform {

class Application;
class DeferredAudio;
class BrowserUrlOpener;
class CanvasWindow;
class FetchHttpClient;
class IndexedDbStore;
class InstalledServices;
class PicturePreparation;
class Scene;
class Stage;
class TtfTextShaper;
class WebFacebookShare;
class WebHost;
class WebMessageBox;
class WebShare;

// Runs the game in the page: the canvas, the sound, the save in IndexedDB,
// fetch, the share sheet and the stage, installed as the game's services,
// and a frame on each of the browser's animation frames. The page hidden
// sends the game to the background (the browser then gives no frames) and
// shown again brings it back, as minimising does on the desktop. The frame
// is the page's size in device pixels and follows it when it changes; the
// art folder stays the one fetched at the start. A frame is drawn only when
// it shows something new, and once its pictures are decoded and uploaded,
// which the frames before it do a little at a time (PicturePreparation):
// until then the canvas keeps the frame before it. The page's loading
// screen, which shows the splash picture, stands for the game's first scene
// (its splash): the first frame drawn is the first of the scene after it.
class WebRunner {
 public:
  // siteUrl is the game's site, which shares link to; schema the game's saved entries.
  WebRunner(std::string siteUrl, SaveSchema schema);
  ~WebRunner();
  WebRunner(const WebRunner&) = delete;
  WebRunner& operator=(const WebRunner&) = delete;

  // The page's size in device pixels now, the game's frame.
  static Size pageFrame();

  // Opens the font (fontPath, which the page wrote), then the canvas, then the sound and the store,
  // launches the application on art under artRoot and starts the frames, each part in a browser task of
  // its own; calls failed, the reason logged, when a part fails.
  void launch(std::unique_ptr<Application> application, std::string fontPath, std::string artRoot,
              std::function<void()> failed);

  // The lifecycle calls of the page hidden and shown again; repeated calls do nothing.
  void enterBackground();
  void enterForeground();

  Stage& stage() { return *stage_; }
  IndexedDbStore& store() { return *store_; }
  // Animation frames the game has run, and those of them that showed something new and were drawn.
  long framesRun() const { return framesRun_; }
  long framesDrawn() const { return framesDrawn_; }
  // The game's own work in each animation frame since the last clear.
  FrameTimeHistogram& frameTimes() { return frameTimes_; }
  // When (performance.now(), in ms) the production screen was first drawn; 0 before.
  double firstProductionFrame() const { return firstProductionFrame_; }

  // The runner the page's calls reach; null before launch and after the runner goes.
  static WebRunner* running();

 private:
  // Runs the next part of the launch, then schedules the one after it.
  static void continueLaunch(void* runner);
  bool openFont();
  bool openCanvas();
  // Installs the services and stage and launches the application.
  bool startGame();
  using LaunchPart = bool (WebRunner::*)();
  static constexpr std::array<LaunchPart, 3> kLaunchParts{&WebRunner::openFont, &WebRunner::openCanvas,
                                                          &WebRunner::startGame};
  static void frameCallback(void* runner);
  void frame();
  void handleEvent(const SDL_Event& event);
  // Lays the game out anew when the page's size changed (a turned phone, a resized window).
  void followPage();
  // Draws the frame just listed, unless its pictures are not ready yet and it has not waited too long for them.
  void presentWhenReady(bool ready);
  // Whether the stage still shows the scene the application launched with, which the loading screen stands for.
  bool showsLaunchScene();

  std::string siteUrl_;
  SaveSchema schema_;
  std::string fontPath_;
  std::string artRoot_;
  std::function<void()> failed_;
  std::size_t launchPartsDone_ = 0;
  Size frame_;
  SdlSession session_;
  std::unique_ptr<CanvasWindow> window_;
  SystemClock clock_;
  SeededRandom random_;
  MainThreadQueue mainQueue_;
  std::unique_ptr<IndexedDbStore> store_;
  // Opened at the player's first touch.
  std::unique_ptr<DeferredAudio> audio_;
  std::unique_ptr<FetchHttpClient> http_;
  std::unique_ptr<BrowserUrlOpener> urlOpener_;
  std::unique_ptr<WebShare> shareSheet_;
  std::unique_ptr<WebMessageBox> messageBox_;
  std::unique_ptr<WebHost> host_;
  std::unique_ptr<WebFacebookShare> facebook_;
  // After the services, so the registry lets go of them before they are destroyed.
  std::unique_ptr<InstalledServices> installed_;

  SdlTextureLoader textureLoader_;
  std::unique_ptr<TtfTextShaper> textShaper_;
  std::unique_ptr<Stage> stage_;
  std::unique_ptr<Application> application_;

  // What the canvas shows: a frame that shows nothing new is not drawn again.
  ShownFrame shownFrame_;
  WebPictureDecoder pictureDecoder_;
  std::unique_ptr<PicturePreparation> preparation_;
  // When (performance.now(), ms) the frame waiting for its pictures was first ready to be drawn; 0 when none waits.
  double heldSince_ = 0;
  bool anyFrameDrawn_ = false;
  // The scene the application launched with, while it runs and the loading screen stands for it; then null.
  const Scene* launchScene_ = nullptr;
  double launchedAt_ = 0;
  FrameTimeHistogram frameTimes_;
  double lastFrameTime_ = 0;
  double firstProductionFrame_ = 0;
  long framesRun_ = 0;
  long framesDrawn_ = 0;
  bool background_ = false;
};

}  // namespace platform
