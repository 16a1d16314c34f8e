/*
 * Holds the fixed table of art, positions, colours and texts for the repair tools, and turns a
 * dialog's row id back into an index of that table.
 */
#include "shop/RepairTools.h"

namespace repair_tools {

const std::array<RepairTool, TOOL_COUNT>& all() {
  static const std::array<RepairTool, TOOL_COUNT> kTools{{
      {"btn_tool_mach.png", "btn_tool_mach_pre.png", {45, 825}, {0, 219, 255},
       "道具可有限次維修壞掉的冰淇淋製造機", "machCountLabel"},
      {"btn_tool_chimney.png", "btn_tool_chimney_pre.png", {110, 825}, {175, 255, 0},
       "道具可有限次維修壞掉的排氣孔", "chimCountLabel"},
      {"btn_tool_water.png", "btn_tool_water_pre.png", {175, 825}, {0, 255, 248},
       "道具可有限次補充液態氮氣", "waterCountLabel"},
  }};
  return kTools;
}

// Row 17 gives 17 - 16 = 1, a valid index; row 15 gives -1 before the range check.
int toolOfRowId(int rowId) {
  const int tool = rowId - FIRST_ROW_ID;
  return tool >= 0 && tool < TOOL_COUNT ? tool : -1;
}

}  // namespace repair_tools
