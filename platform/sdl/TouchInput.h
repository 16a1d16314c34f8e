#pragma once

#include <SDL_events.h>

#include <optional>

#include "platform/core/Geometry.h"

namespace platform {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// One step of the single touch, at a frame pixel (origin top-left).
struct TouchSignal {
  TouchPhase phase;
  int id;
  Vec2 framePixel;
};

// A turn of the mouse wheel or a two-finger scroll on a touchpad, over a frame pixel.
struct WheelSignal {
  Vec2 framePixel;
  // Notches, fractions of one from a touchpad; positive when the content should move
  // down the screen, showing what lies above (the wheel turned away from the player).
  float notches;
};

// What an SDL event means for the touch: the left mouse button and fingers
// on a touch screen both act as the finger. windowSize is the window in the
// units of mouse events, frameSize the device frame the game lays out on; the
// frame is shown whole in the window (see FramePlacement), so a window zoomed
// or of another shape still hits the right points. Nothing for other events.
std::optional<TouchSignal> touchSignalFor(const SDL_Event& event, Size windowSize, Size frameSize);

// What an SDL event means as a scroll: a vertical wheel event, at the mouse
// pointer mouse (in window units). Nothing for other events.
std::optional<WheelSignal> wheelSignalFor(const SDL_Event& event, Vec2 mouse, Size windowSize, Size frameSize);

}  // namespace platform
