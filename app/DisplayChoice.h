#pragma once

#include <string>
#include <vector>

// The art is drawn at 4 pixels per design point ("xhd") and reduced to 8/3
// ("hd") and 1 ("sd"); the sharpest folder that a screen's size calls for is
// searched first, and its density makes every picture its designed size in points.
struct DisplayChoice {
  double contentScale;
  std::vector<std::string> folders;
};

// The density and art folders for a frame of width x height pixels; a host that
// fetches its art (the browser) fetches the first folder only.
DisplayChoice chooseDisplay(float width, float height);
