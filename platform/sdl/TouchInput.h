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

// What an SDL event means for the touch: the left mouse button and fingers
// on a touch screen both act as the finger. windowSize is the window in the
// units of mouse events, frameSize the device frame the game lays out on, so
// a window shown zoomed still hits the right points. Nothing for other events.
std::optional<TouchSignal> touchSignalFor(const SDL_Event& event, Size windowSize, Size frameSize);

}  // namespace platform
