#include "ui/ScreenPanel.h"

#include <algorithm>

#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"

namespace {

constexpr float kWidth = 250;
constexpr float kHeight = 360;
constexpr float kAboveLayoutBottom = 60;

}  // namespace

float bandBelowLayout() {
  const platform::Stage& stage = platform::Stage::current();
  return std::max(0.0f, stage.layoutRect().minY() - stage.visibleOrigin().y);
}

std::unique_ptr<platform::NineSliceSprite> makeScreenPanel(const std::string& pictureFile) {
  auto panel = platform::NineSliceSprite::create(pictureFile);
  if (!panel) return nullptr;
  const platform::Rect area = platform::Stage::current().layoutRect();
  // Stretched in its middle third only, so its awning and its rounded foot keep their shape.
  panel->setContentSize({kWidth, kHeight + bandBelowLayout()});
  panel->setAnchorPoint({0.5f, 1});
  panel->setPosition(area.midX(), area.minY() + kAboveLayoutBottom + kHeight);
  return panel;
}
