/*
 * Walks two lists of names, picture files and sheet frames, and gathers what is absent into one
 * list, from which a single log line is built. The file check asks the resources for a path and
 * the frame check asks the sprite frame cache, so the search paths must be set before the first
 * and the sheets loaded before the second. The counters and the list only grow: running a check
 * twice on one object would count its pictures twice.
 */
#include "app/GameArt.h"

#include <fstream>
#include <unordered_set>

#include "platform/core/Resources.h"
#include "platform/core/SpriteFrameCache.h"

namespace {

#include "app/GameArtNames.inc"

// The report names this many missing pictures and counts the rest.
constexpr std::size_t kNamesShown = 5;

bool readable(const std::string& path) { return std::ifstream(path, std::ios::binary).good(); }

// "ROOT" (its hd, sd folders): where the resources look for a picture.
std::string foldersLookedIn(const platform::Resources& resources) {
  std::string folders;
  for (const std::string& folder : resources.searchPaths()) folders += (folders.empty() ? "" : ", ") + folder;
  return "\"" + resources.root() + "\"" + (folders.empty() ? "" : " (its " + folders + " folders)");
}

}  // namespace

void GameArt::checkFiles(const platform::Resources& resources) {
  for (const char* name : kArtFiles) {
    ++filesChecked_;
    const auto path = resources.fullPathFor(name);
    // A path alone is not enough: the file must also open, so one that cannot be read counts as
    // missing too.
    if (path && readable(*path)) continue;
    ++missingFiles_;
    missing_.emplace_back(name);
  }
}

void GameArt::checkFrames(const platform::SpriteFrameCache& frames) {
  const std::vector<std::string> loaded = frames.frameNames();
  const std::unordered_set<std::string> present(loaded.begin(), loaded.end());
  for (const char* name : kArtFrames) {
    ++framesChecked_;
    if (!present.contains(name)) missing_.emplace_back(name);
  }
}

std::string GameArt::report(const platform::Resources& resources) const {
  if (noneFound()) {
    return "art: none of the game's " + std::to_string(filesChecked_) + " picture files is in " +
           foldersLookedIn(resources) +
           ". The game has nothing to show; --assets wants the folder that holds the art folders xhd, hd and sd";
  }
  std::string names;
  for (std::size_t i = 0; i < missing_.size() && i < kNamesShown; ++i) names += (i ? ", " : "") + missing_[i];
  // With 7 missing, the five names are followed by " and 2 more"; with 5 or fewer nothing is
  // added.
  if (missing_.size() > kNamesShown) names += " and " + std::to_string(missing_.size() - kNamesShown) + " more";
  const std::size_t checked = filesChecked_ + framesChecked_;
  return "art: " + std::to_string(missing_.size()) + " of the game's " + std::to_string(checked) +
         " pictures are missing or unreadable in " + foldersLookedIn(resources) + ": " + names +
         ". The game runs on and leaves them out";
}
