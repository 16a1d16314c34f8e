#pragma once

// The steps of the tutorial, stored as "tutorial_step" (0 to 15), each named
// by what the player sees or does while it lasts. Every screen that reads or
// moves the tutorial uses these names.
class TutorialStep {
 public:
  TutorialStep() = delete;

  // "tut_page_1.png"; taps on the pool are refused.
  static constexpr int FIRST_PAGE = 0;
  // Taps produce; reaching 15 balls moves on.
  static constexpr int TAP_FIFTEEN_BALLS = 1;
  // "tut_page_2.png"; its confirm unlocks the drawer. The drawer is locked up to here.
  static constexpr int DRAWER_HINT_PAGE = 2;
  // The drawer's "tut_page_3.png", shown once its handle is touched.
  static constexpr int DRAWER_PAGE = 3;
  // The drawer's hand at the first flavour; purchases are possible from here on.
  static constexpr int FIRST_PURCHASE = 4;
  // The first flavour is bought; the next frame shows "tut_page_4.png".
  static constexpr int FIRST_PURCHASE_DONE = 5;
  // "tut_page_4.png"; no fault breaks out up to here.
  static constexpr int FAULT_HINT_PAGE = 6;
  // The next frame forces a chimney fault.
  static constexpr int FORCED_FAULT = 7;
  // "tut_page_5.png"; the chimney repair button does nothing up to here.
  static constexpr int CHIMNEY_PAGE = 8;
  // The hand over the chimney repair button; faults never end by themselves up to here.
  static constexpr int REPAIR_CHIMNEY = 9;
  // "tut_page_6.png", after the repair.
  static constexpr int REPAIRED_PAGE = 10;
  // "tut_page_7.png"; its confirm brings the 200-ball reward. The info tab opens here.
  static constexpr int REWARD_PAGE = 11;
  // Waiting for the second flavour to be bought.
  static constexpr int SECOND_FLAVOUR = 12;
  // "tut_page_8.png" on the production screen; every tab opens here.
  static constexpr int LAST_PAGE = 13;
  // Only between two writes of the last confirm; a stored 14 moves on to DONE.
  static constexpr int LAST_PAGE_CONFIRMED = 14;
  // The tutorial is over.
  static constexpr int DONE = 15;
};
