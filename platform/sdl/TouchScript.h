#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace platform {

// One line of a touch script. Times are seconds of run time, points design coordinates (y up).
struct ScriptEvent {
  enum class Kind { Tap, Drag, Wheel, Background, Foreground };
  double at = 0;
  Kind kind = Kind::Tap;
  Vec2 from;
  Vec2 to;              // drags only
  double duration = 0;  // drags only
  double notches = 0;   // wheels only: positive turned away from the player

  bool operator==(const ScriptEvent&) const = default;
};

// A parsed script, or the first error as "file:line: message".
struct TouchScript {
  std::vector<ScriptEvent> events;
  std::optional<std::string> error;
};

// The longest drag a script may hold, whatever its run.
constexpr double kLongestDragSeconds = 3600;

// Parses script text; sourceName names it in errors. A drag longer than an
// hour, or than runSeconds when the run has a length, is an error.
TouchScript parseTouchScript(const std::string& text, const std::string& sourceName,
                             std::optional<double> runSeconds = std::nullopt);
// Reads and parses a script file; an unreadable file is an error too.
TouchScript loadTouchScript(const std::filesystem::path& file, std::optional<double> runSeconds = std::nullopt);

}  // namespace platform
