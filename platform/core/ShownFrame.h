#pragma once

#include "platform/core/DrawList.h"
#include "platform/core/Geometry.h"

namespace platform {

class Stage;

// The frame a screen shows, so a backend presents a frame only when it
// shows something new. Whatever changes what the stage draws (a node moved,
// scaled, faded, hidden, put in another order, added or removed; a label's
// text or colour, a sprite's frame; what an action or animation changes)
// changes the frame's draws, which a walk of the scene that draws nothing
// lists each frame; a frame whose list is the one on screen is not drawn.
//
//   stage.stepFrame(dt);
//   if (shown.update(stage)) { clear the screen; shown.replay(renderer); present; }
class ShownFrame {
 public:
  // Lists what the stage draws now: true when that differs from the frame on
  // screen, which it then becomes, to be drawn with replay(); false when
  // presenting it would show nothing new.
  bool update(Stage& stage);
  // Draws the frame on screen through renderer; only right after update(), before the stage changes again.
  void replay(Renderer& renderer) const { shown_.replay(renderer); }
  // The next update() returns true whatever the stage draws: the screen lost its pixels or changed its size.
  void invalidate() { valid_ = false; }
  // Whether the frame on screen must be drawn whole rather than where it
  // changed: it is the first, or came after invalidate() or a new mapping onto the screen.
  bool drawnWhole() const { return whole_; }

 private:
  // What maps the scene onto the screen's pixels.
  struct Mapping {
    Size frame;
    Rect visible;
    bool operator==(const Mapping&) const = default;
  };

  DrawList shown_;
  DrawList listed_;
  Mapping mapping_;
  bool valid_ = false;
  bool whole_ = true;
};

}  // namespace platform
