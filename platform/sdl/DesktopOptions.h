#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/text/FontLocation.h"

namespace platform {

// How a window's frames are drawn: by the game's own canvas into the window's
// pixels, again only where they changed, or by an SDL renderer (the graphics
// card's, or the one SDL_RENDER_DRIVER names), whole.
enum class WindowDrawing { Canvas, Renderer };

// How the desktop program runs the game, as chosen on its command line.
struct DesktopOptions {
  Size frame{720, 1280};                         // the device frame in pixels
  std::optional<float> zoom;                     // window size / frame size; unset = fit the screen
  std::optional<std::filesystem::path> dataDir;  // unset = the default data folder
  std::optional<std::string> server;             // the gift server's base address
  std::optional<std::string> facebookPage;       // the maker's fan page (an http or https address)
  bool headless = false;                         // no window, no sound, frames back to back
  std::optional<double> seconds;                 // quit after this much run time
  std::optional<std::filesystem::path> script;   // timed touches to play
  std::optional<std::filesystem::path> screenshot;
  std::optional<std::uint64_t> seed;
  std::optional<std::filesystem::path> sceneDump;
  std::optional<std::filesystem::path> frameStats;  // frame times and CPU time, written at exit
  std::optional<FontLocation> font;
  std::filesystem::path assets;                  // the folder holding "xhd", "hd" and "sd"
  bool logTouches = false;                       // log every touch as the game receives it
  bool alwaysDraw = false;                       // draw every frame, also one that shows nothing new
  std::optional<WindowDrawing> windowDrawing;    // unset = the canvas, unless SDL_RENDER_DRIVER names a renderer
  bool saveEachTick = false;                     // headless too, save each production tick at once
  bool verbose = false;                          // debug lines on stderr too
  bool followWindow = false;                     // a resized window gives the frame its shape
  std::optional<std::filesystem::path> exportSave;  // write a copy of the save there instead of playing
  std::optional<std::filesystem::path> importSave;  // replace the save with that file instead of playing
};

}  // namespace platform
