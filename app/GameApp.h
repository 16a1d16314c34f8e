#pragma once

#include "platform/core/Application.h"

// The game as the platform starts it: display set-up, sheets, the splash.
class GameApp : public platform::Application {
 public:
  ~GameApp() override;

  // Red, green, blue and alpha 8 bits, depth 24, stencil 8.
  platform::GraphicsContextAttributes graphicsContextAttributes() const override;
  // Sets up the display for the screen's size, checks the art, loads the sheets and runs the splash;
  // MissingArt (logged) when the art folders hold none of the game's pictures.
  platform::LaunchResult applicationDidFinishLaunching() override;
  // Stops the frame loop and pauses the music and the effects.
  void applicationDidEnterBackground() override;
  // Restarts the frame loop and resumes the music and the effects.
  void applicationWillEnterForeground() override;
  // Makes the main scene again for the frame's new shape.
  void applicationScreenSizeChanged() override;
};
