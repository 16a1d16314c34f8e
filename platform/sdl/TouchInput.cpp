/*
 * Turns SDL mouse, finger and wheel events into touch and scroll signals at frame pixels.
 * Positions are brought to window units first, then pass through fromWindow, which maps them onto
 * the frame. Nothing is remembered between calls: each signal follows from its own event, whether
 * or not a Began came before.
 */
#include "platform/sdl/TouchInput.h"

#include "platform/sdl/FramePlacement.h"

namespace platform {

namespace {

// The mouse is touch 0; fingers count from 1 so the two never share an identifier.
constexpr int kMouseTouch = 0;

Vec2 fromWindow(float x, float y, Size windowSize, Size frameSize) {
  // A window without area gives no usable scale, so the point is a default Vec2 and the placement
  // is not computed.
  if (windowSize.width <= 0 || windowSize.height <= 0) return {};
  return FramePlacement::of(frameSize, windowSize).windowToFrame({x, y});
}

Vec2 fromWindow(int x, int y, Size windowSize, Size frameSize) {
  return fromWindow(static_cast<float>(x), static_cast<float>(y), windowSize, frameSize);
}

// Keeping the low 30 bits and adding 1 gives 1 to 0x40000000, which fits an int and stays clear of
// the mouse's 0: finger 5 becomes touch 6.
int fingerTouch(SDL_FingerID finger) { return 1 + static_cast<int>(finger & 0x3fffffff); }

}  // namespace

std::optional<TouchSignal> touchSignalFor(const SDL_Event& event, Size windowSize, Size frameSize) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touch screens also send made-up mouse events; the finger events already count.
      if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return TouchSignal{event.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended, kMouseTouch,
                         fromWindow(event.button.x, event.button.y, windowSize, frameSize)};
    case SDL_MOUSEMOTION:
      // Motion with the left button up is hovering, not a touch.
      if (!(event.motion.state & SDL_BUTTON_LMASK) || event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return TouchSignal{TouchPhase::Moved, kMouseTouch, fromWindow(event.motion.x, event.motion.y, windowSize, frameSize)};
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions come normalised to the window, 0 to 1.
      const TouchPhase phase = event.type == SDL_FINGERDOWN   ? TouchPhase::Began
                               : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
      // In a window 800 wide, x = 0.5 becomes 400 window units before the placement applies.
      return TouchSignal{phase, fingerTouch(event.tfinger.fingerId),
                         fromWindow(event.tfinger.x * windowSize.width, event.tfinger.y * windowSize.height, windowSize,
                                    frameSize)};
    }
    default:
      return std::nullopt;
  }
}

std::optional<WheelSignal> wheelSignalFor(const SDL_Event& event, Vec2 mouse, Size windowSize, Size frameSize) {
  if (event.type != SDL_MOUSEWHEEL || event.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
  // A flipped wheel reports the opposite sign, so its 0.5 becomes -0.5.
  const float notches = event.wheel.preciseY * (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
  // A purely sideways scroll ends here.
  if (notches == 0) return std::nullopt;
  return WheelSignal{fromWindow(mouse.x, mouse.y, windowSize, frameSize), notches};
}

}  // namespace platform
