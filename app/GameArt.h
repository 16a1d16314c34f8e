#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {
class Resources;
class SpriteFrameCache;
}  // namespace platform

// The pictures the game draws (the asset manifest's picture files and sheet
// frames), checked against the art folders at start: a folder that lacks some
// of them is reported once, by name, and one that holds none stops the game.
class GameArt {
 public:
  // Notes the picture files (sheets and whole pictures) that the resource folders lack or cannot read.
  void checkFiles(const platform::Resources& resources);
  // Notes the sheet frames that no loaded sheet holds; call it once the sheets are loaded.
  void checkFrames(const platform::SpriteFrameCache& frames);

  // True when not one picture file was found: the game has nothing to show.
  bool noneFound() const { return filesChecked_ > 0 && missingFiles_ == filesChecked_; }
  // True when nothing checked is missing.
  bool complete() const { return missing_.empty(); }
  // One line for the log when something is missing: how many pictures, the first few names and the folders looked in.
  std::string report(const platform::Resources& resources) const;

 private:
  std::size_t filesChecked_ = 0;
  std::size_t missingFiles_ = 0;
  std::size_t framesChecked_ = 0;
  std::vector<std::string> missing_;
};
