#pragma once

#include <string>
#include <vector>

#include "tests/platform/PictureFiles.h"
#include "tests/platform/ResourceFixture.h"

// The frames of a 64 x 64 sheet, rects y down with sizes as shown:
// plain.png   32 x 16 at (0, 0)
// trim.png    20 x 10 at (0, 20), trimmed from 24 x 14, its centre (1, -2) off the original's
// turned.png  20 x 10 stored turned, taking 10 x 20 at (32, 0)
// panel.png   30 x 18 at (0, 32)
// panel_rot.png 30 x 18 stored turned, taking 18 x 30 at (42, 0)
inline std::vector<picture_files::SheetFrame> sampleFrames() {
  return {{"plain.png", "{{0,0},{32,16}}", false, "{0,0}", "{32,16}"},
          {"trim.png", "{{0,20},{20,10}}", false, "{1,-2}", "{24,14}"},
          {"turned.png", "{{32,0},{20,10}}", true, "{0,0}", "{20,10}"},
          {"panel.png", "{{0,32},{30,18}}", false, "{0,0}", "{30,18}"},
          {"panel_rot.png", "{{42,0},{30,18}}", true, "{0,0}", "{30,18}"}};
}

class SheetFixture : public ResourceFixture {
 protected:
  // Writes sheet.png and sheet.plist in the given property-list format.
  void writeSampleSheet(int format = 2) {
    picture_files::writePng(file("sheet.png"), 64, 64);
    picture_files::writeSheet(file("sheet.plist"), format, "sheet.png", sampleFrames());
  }
  bool loadSampleSheet(int format = 2) {
    writeSampleSheet(format);
    return app.stage().spriteFrames().addSpriteFramesWithFile("sheet.plist");
  }
};
