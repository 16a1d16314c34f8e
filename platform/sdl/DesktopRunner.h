#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ShownFrame.h"
#include "platform/sdl/DesktopOptions.h"
#include "platform/sdl/FrameLimiter.h"
#include "platform/sdl/FrameStats.h"
#include "platform/sdl/GameWindow.h"
#include "platform/sdl/MainThreadQueue.h"
#include "platform/sdl/ScriptPlayer.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlSession.h"
#include "platform/sdl/SdlTextureLoader.h"
#include "platform/sdl/TouchInput.h"
#include "platform/services/SaveSchema.h"
#include "platform/services/SeededRandom.h"
#include "platform/services/Services.h"
#include "platform/services/SystemClock.h"
#include "platform/store/DataFolderLock.h"

namespace platform {

class Application;
class Audio;
class BackgroundBackup;
class BrowserFacebookShare;
class BrowserUrlOpener;
class CurlHttpClient;
class DesktopHost;
class DesktopMessageBox;
class ScenePreparation;
class SqliteStore;
class Stage;
class Texture;
class TtfTextShaper;

// Runs the game on the desktop: it owns the window (or, headless, none),
// the sound, the saved game, the network and the stage, installs them as the
// game's services, launches the application and drives the frame loop. In
// a window every frame steps the game, and only a frame that shows something
// new is drawn and presented (ShownFrame), unless --always-draw asks for all.
//
// Run time is what --seconds and script times count: the frames' time while
// the game runs, and the time spent in the background (real time in a
// window, one frame interval per loop round when headless).
//
// The save is backed up (SaveBackups) every ten minutes of play, counted in
// frame time, off the frame loop, and once more when run() ends.
class DesktopRunner {
 public:
  // siteUrl is the game's site, which the LINE and Facebook shares link to;
  // schema the game's saved entries, which a backup must hold to replace a damaged save.
  DesktopRunner(DesktopOptions options, std::vector<ScriptEvent> script, std::string siteUrl, SaveSchema schema = {});
  // Tears the scene and stage down before SDL stops.
  ~DesktopRunner();
  DesktopRunner(const DesktopRunner&) = delete;
  DesktopRunner& operator=(const DesktopRunner&) = delete;

  // The exit status of a game without its font, or whose art folders hold none of its pictures.
  static constexpr int kMissingFiles = 2;
  // The exit status of a game whose save another running game holds.
  static constexpr int kSaveInUse = 3;
  // Seconds of play between two backups of the save.
  static constexpr double kBackupInterval = 600;

  // Opens the font, claims the data folder, opens the window and sound (unless headless), the store and the stage, then launches the application; false when any of it fails.
  bool launch(std::unique_ptr<Application> application);
  // The exit status after a failed launch: kMissingFiles, kSaveInUse, or 1.
  int failedLaunchStatus() const { return failedLaunchStatus_; }
  // Runs frames until the window closes or run time reaches --seconds, then backs the save up and writes the screenshot and scene dump; the exit status.
  int run();

  // One round of the loop without a window: due script steps, queued callbacks, and a frame of dt when the stage animates.
  void advance(double dt);
  // Writes the screenshot, scene dump and frame statistics that the options ask for; false when one could not be written.
  bool writeExitFiles();

  Stage& stage() { return *stage_; }
  double runTime() const { return runTime_; }
  bool inBackground() const { return background_; }
  // The lifecycle calls of hiding and showing the window; repeated calls do nothing.
  void enterBackground();
  void enterForeground();

 private:
  bool claimDataFolder();
  void startBackups();
  void finishBackups();
  bool openWindow();
  void installServices();
  void runWindowed();
  void runHeadless();
  // Headless only: delivers every HTTP reply in flight before the next frame.
  void awaitReplies();
  bool timeIsUp() const;
  void waitWhileStopped();
  void handleEvent(const SDL_Event& event);
  void handleTouch(const TouchSignal& signal);
  void applyScriptStep(const ScriptStep& step);
  void touch(TouchPhase phase, int id, Vec2 world);
  // A wheel turned by notches (positive away from the player) over a world point.
  void scroll(Vec2 world, double notches);
  // Gives the frame the window's new shape and has the game lay itself out for it.
  void followWindowShape();
  void drawWindow();

  DesktopOptions options_;
  std::vector<ScriptEvent> scriptEvents_;
  std::string siteUrl_;
  SaveSchema schema_;
  std::optional<ScriptPlayer> script_;

  SdlSession session_;
  std::optional<GameWindow> window_;

  SystemClock clock_;
  SeededRandom random_;
  MainThreadQueue mainQueue_;
  // Declared before the store, so the claim outlasts it.
  std::filesystem::path dataFolder_;
  std::optional<DataFolderLock> dataFolderLock_;
  int failedLaunchStatus_ = 1;
  std::unique_ptr<SqliteStore> store_;
  // Declared after the queue it logs through, so it stops first.
  std::unique_ptr<BackgroundBackup> backups_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<CurlHttpClient> http_;
  std::unique_ptr<BrowserUrlOpener> urlOpener_;
  std::unique_ptr<DesktopMessageBox> messageBox_;
  std::unique_ptr<DesktopHost> host_;
  std::unique_ptr<BrowserFacebookShare> facebook_;
  // After the services, so the registry lets go of them before they are destroyed.
  std::unique_ptr<InstalledServices> installed_;

  SdlTextureLoader textureLoader_;
  std::unique_ptr<TtfTextShaper> textShaper_;
  std::unique_ptr<Stage> stage_;
  std::unique_ptr<Application> application_;

  // What the window shows, so a frame that shows nothing new is not drawn.
  ShownFrame shownFrame_;
  // In a window: the scene to come made ready while the splash shows.
  std::unique_ptr<ScenePreparation> preparation_;
  FrameLimiter limiter_;
  std::optional<FrameStats> frameStats_;
  double runTime_ = 0;
  bool background_ = false;
  bool quitRequested_ = false;
};

}  // namespace platform
