#pragma once

#include <string>

// The sheet frame of a flavour's picture: "level_closet_1.png" for flavour 0 up to 14 for flavour 13.
inline std::string flavourPictureFrame(int index) { return "level_closet_" + std::to_string(index + 1) + ".png"; }
