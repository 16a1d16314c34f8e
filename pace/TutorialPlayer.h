#pragma once

class GameCommands;
class HeadlessGame;

// A new player following the tutorial's pages: confirms each page, taps the
// pool for the first balls, opens the drawer, repairs the forced chimney
// fault. The purchases the tutorial asks for are left to the strategy.
class TutorialPlayer {
 public:
  TutorialPlayer(HeadlessGame& game, GameCommands& commands) : game_(game), commands_(commands) {}

  // Does what the stored tutorial step waits for, if anything; false once the tutorial is over.
  bool act();

 private:
  HeadlessGame& game_;
  GameCommands& commands_;
};
