#pragma once

#include <array>

#include "platform/core/Geometry.h"
#include "state/Economy.h"

// How the shop shows the three repair tools of its top section. Each kind
// costs the same and a player holds at most a few of each (the economy's
// figures); a held tool is used up by the production engine instead of a
// fault of its kind breaking out.
namespace repair_tools {

struct RepairTool {
  const char* normalImage;
  const char* pressedImage;
  // The button's centre in the shop's scrolling content.
  platform::Vec2 buttonCentre;
  platform::Color3B countColour;
  const char* description;
  // The node name of the count label.
  const char* countLabelName;
};

constexpr int TOOL_COUNT = Economy::REPAIR_TOOL_COUNT;
constexpr const char* LIMIT_TEXT = "上限:6個";
// Dialog row ids are FIRST_ROW_ID + tool, picture indices FIRST_PICTURE + tool.
constexpr int FIRST_ROW_ID = 16;
constexpr int FIRST_PICTURE = 151;

// Tool 0 repairs the machine, 1 the exhaust vent, 2 refills the liquid nitrogen.
const std::array<RepairTool, TOOL_COUNT>& all();
// The tool (0-2) a dialog row id names, or -1 for any other id.
int toolOfRowId(int rowId);

}  // namespace repair_tools
