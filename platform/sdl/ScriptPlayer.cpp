/*
 * Expands script events into timed steps up front, then hands them out as the clock passes them.
 * The constructor merges the steps of all events into one list sorted by time. takeDue walks an
 * index forward through that list, so it relies on the order and returns each step once.
 */
#include "platform/sdl/ScriptPlayer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

void addSteps(const ScriptEvent& event, double frameInterval, std::vector<ScriptStep>& steps) {
  using Kind = ScriptStep::Kind;
  switch (event.kind) {
    case ScriptEvent::Kind::Tap:
      steps.push_back({event.at, Kind::TouchBegan, event.from});
      steps.push_back({event.at + frameInterval, Kind::TouchEnded, event.from});
      return;
    case ScriptEvent::Kind::Drag: {
      steps.push_back({event.at, Kind::TouchBegan, event.from});
      // A 0.25 s drag at 0.1 s frames gives ceil(2.5) = 3 evenly spaced moves; a zero duration
      // still gives one, straight to the end point. frameInterval must be above zero.
      const int moves = std::max(1, static_cast<int>(std::ceil(event.duration / frameInterval - 1e-9)));
      for (int i = 1; i <= moves; ++i) {
        const float progress = static_cast<float>(i) / static_cast<float>(moves);
        steps.push_back({event.at + event.duration * progress, Kind::TouchMoved, event.from + (event.to - event.from) * progress});
      }
      // Shares its time with the last move, so it must be added after it.
      steps.push_back({event.at + event.duration, Kind::TouchEnded, event.to});
      return;
    }
    case ScriptEvent::Kind::Wheel:
      steps.push_back({event.at, Kind::Wheel, event.from, event.notches});
      return;
    case ScriptEvent::Kind::Background:
      steps.push_back({event.at, Kind::Background, {}});
      return;
    case ScriptEvent::Kind::Foreground:
      steps.push_back({event.at, Kind::Foreground, {}});
      return;
  }
}

}  // namespace

ScriptPlayer::ScriptPlayer(const std::vector<ScriptEvent>& events, double frameInterval) {
  for (const ScriptEvent& event : events) addSteps(event, frameInterval, steps_);
  // Lines may come in any order; steps of one moment keep their script order.
  std::stable_sort(steps_.begin(), steps_.end(), [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
}

// A late call returns all the steps missed since the previous one.
std::vector<ScriptStep> ScriptPlayer::takeDue(double now) {
  std::vector<ScriptStep> due;
  // A small allowance, so a step at 0.5 s fires on the frame that adds up to 0.5 s despite rounding.
  while (next_ < steps_.size() && steps_[next_].at <= now + 1e-9) due.push_back(steps_[next_++]);
  return due;
}

}  // namespace platform
