#pragma once

// Where the drawer goes when the finger lifts: the way the touch started,
// turned round each time the finger goes back more than 60 points against it.
class DrawerCourse {
 public:
  // A touch starts on the handle; opening is the way when the drawer is closed.
  void start(bool opening);
  // The finger moved dx points across; a long enough reversal turns the course round.
  void follow(float dx);
  // Ends the touch's course; true when the drawer is to settle open (also with no touch begun).
  bool finish();

 private:
  // -1 open, +1 closed, 0 between touches.
  int direction_ = 0;
  // How far the finger has gone against direction_ since the last reversal.
  float reverseDistance_ = 0;
};
