#pragma once

namespace platform {

// Bits of the drawing surface the game asks for before the window exists.
struct GraphicsContextAttributes {
  int redBits = 8;
  int greenBits = 8;
  int blueBits = 8;
  int alphaBits = 8;
  int depthBits = 24;
  int stencilBits = 8;
};

// How a launch ended: the first scene runs, or the game has none of its art to show.
enum class LaunchResult { Running, MissingArt };

// The game as the backend sees it: the backend creates one and calls it at
// launch and when the game goes to the background or comes back.
class Application {
 public:
  virtual ~Application() = default;

  // Asked before the window exists.
  virtual GraphicsContextAttributes graphicsContextAttributes() const { return {}; }
  // Sets up the display and runs the first scene, unless the game's files are missing (it has said which).
  virtual LaunchResult applicationDidFinishLaunching() = 0;
  // The game is hidden: stop the frame loop and the sound.
  virtual void applicationDidEnterBackground() = 0;
  // The game is shown again: restart what the background call stopped.
  virtual void applicationWillEnterForeground() = 0;
  // The frame has taken another size (a window the player resized, where the
  // frame follows its shape): the view has it already; lay the screens out for it.
  virtual void applicationScreenSizeChanged() {}
};

}  // namespace platform
