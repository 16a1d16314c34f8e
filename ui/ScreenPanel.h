#pragma once

#include <memory>
#include <string>

namespace platform {
class NineSliceSprite;
}  // namespace platform

// The panel a screen stands on: a 250 x 360 picture centred across the stage's
// layout area, its lower edge 60 above the area's bottom. On a screen taller
// than the layout area the panel reaches down by the band below the area, to
// just above the tab bar that stands on the screen's bottom edge, rather than
// leaving that band bare; its top, its corners and what lies on it stay put.
// Null when the picture cannot be loaded.
std::unique_ptr<platform::NineSliceSprite> makeScreenPanel(const std::string& pictureFile);

// How far the screen shows below the stage's layout area, in points: 0 on a
// 9:16 screen and on wider ones.
float bandBelowLayout();
