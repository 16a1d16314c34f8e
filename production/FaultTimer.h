#pragma once

// One of the fault timers (the outbreak of the next fault, the automatic end
// of the current one): it runs out once more than its delay has passed, and
// every restart starts it from zero with a new random delay of 30 to 299 s.
class FaultTimer {
 public:
  // Starts the timer with its first random delay.
  FaultTimer() { restart(); }

  // Adds a frame's time.
  void advance(float dt) { elapsed_ += dt; }
  // True once more than the delay has passed since the last restart.
  bool hasRunOut() const { return elapsed_ > delay_; }
  // Starts again from zero with a new random delay.
  void restart();

 private:
  float elapsed_ = 0;
  float delay_ = 0;
};
