#pragma once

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
class Audio;
class BrowserUrlOpener;
class CanvasWindow;
class FetchHttpClient;
class IndexedDbStore;
class InstalledServices;
class PicturePreparation;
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
// until then the canvas keeps the frame before it (at the start, the page's
// loading screen stays).
class WebRunner {
 public:
  // siteUrl is the game's site, which shares link to; schema the game's saved entries.
  WebRunner(std::string siteUrl, SaveSchema schema);
  ~WebRunner();
  WebRunner(const WebRunner&) = delete;
  WebRunner& operator=(const WebRunner&) = delete;

  // The page's size in device pixels now, the game's frame.
  static Size pageFrame();

  // Opens the font (fontPath, which the page wrote), the canvas, the sound and the store, launches the
  // application on art under artRoot and starts the frames; false, logged, when any of it fails.
  bool launch(std::unique_ptr<Application> application, const std::string& fontPath, const std::string& artRoot);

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
  static void frameCallback(void* runner);
  void frame();
  void handleEvent(const SDL_Event& event);
  // Lays the game out anew when the page's size changed (a turned phone, a resized window).
  void followPage();
  // Draws the frame just listed, unless its pictures are not ready yet and it has not waited too long for them.
  void presentWhenReady(bool ready);

  std::string siteUrl_;
  SaveSchema schema_;
  Size frame_;
  SdlSession session_;
  std::unique_ptr<CanvasWindow> window_;
  SystemClock clock_;
  SeededRandom random_;
  MainThreadQueue mainQueue_;
  std::unique_ptr<IndexedDbStore> store_;
  std::unique_ptr<Audio> audio_;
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
  FrameTimeHistogram frameTimes_;
  double lastFrameTime_ = 0;
  double firstProductionFrame_ = 0;
  long framesRun_ = 0;
  long framesDrawn_ = 0;
  bool background_ = false;
};

}  // namespace platform
