#pragma once

#include <array>

// What the factory shows and plays for one kind of machine fault.
struct FaultKind {
  const char* flagKey;
  const char* toolKey;
  // The alarm when the fault breaks out (a file in "Audio/").
  const char* sound;
  // The alarm restored on the first frame after a start with the fault stored.
  const char* restoredSound;
  const char* picture;
  std::array<const char*, 4> animation;
  const char* button;
  const char* buttonPressed;
};

// The kinds with pictures and repair buttons, in the order machine, chimney, water.
enum FaultIndex { kMachine = 0, kChimney = 1, kWater = 2 };

inline constexpr std::array<FaultKind, 3> kFaultKinds{{
    {"mech_error", "fix_mach", "broken_mach_1.wav", "Audio/broken_mach_1.wav", "anim_mach_01.png",
     {"anim_mach_01.png", "anim_mach_02.png", "anim_mach_03.png", "anim_mach_04.png"}, "btn_tool_mach.png",
     "btn_tool_mach_pre.png"},
    {"ch_error", "fix_chim", "broken_mach_2.wav", "Audio/broken_mach_2.wav", "anim_chimney_01.png",
     {"anim_chimney_01.png", "anim_chimney_02.png", "anim_chimney_03.png", "anim_chimney_04.png"},
     "btn_tool_chimney.png", "btn_tool_chimney_pre.png"},
    {"water_error", "fix_water", "broken_mach_3.wav", "Audio/broken_mach_3.wav", "game_water_nor.png",
     {"anim_water_01.png", "anim_water_02.png", "anim_water_01.png", "anim_water_03.png"}, "btn_tool_water.png",
     "btn_tool_water_pre.png"},
}};

// The battery fault has no picture or button; only its restored alarm is known.
inline constexpr const char* kBatteryRestoredSound = "Audio/broken_mach_4.wav";
