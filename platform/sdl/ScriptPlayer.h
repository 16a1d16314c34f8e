#pragma once

#include <vector>

#include "platform/sdl/TouchScript.h"

namespace platform {

// One thing a script does at one moment.
struct ScriptStep {
  enum class Kind { TouchBegan, TouchMoved, TouchEnded, Wheel, Background, Foreground };
  double at = 0;
  Kind kind = Kind::TouchBegan;
  Vec2 point;
  double notches = 0;  // wheels only

  bool operator==(const ScriptStep&) const = default;
};

// Plays a script's events as touch steps over time: a tap ends one frame
// after it begins; a drag moves once a frame along a straight line and ends
// at its end point after its duration.
class ScriptPlayer {
 public:
  // Spreads events over frames of frameInterval seconds.
  ScriptPlayer(const std::vector<ScriptEvent>& events, double frameInterval);

  // The steps due by time now that were not handed out yet, in order.
  std::vector<ScriptStep> takeDue(double now);
  // True when every step was handed out.
  bool finished() const { return next_ >= steps_.size(); }
  // When the next step is due (only when not finished).
  double nextTime() const { return steps_[next_].at; }
  const std::vector<ScriptStep>& steps() const { return steps_; }

 private:
  std::vector<ScriptStep> steps_;
  std::size_t next_ = 0;
};

}  // namespace platform
