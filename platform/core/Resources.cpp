/*
 * Turns resource names into file paths and reads whole files. Lookup results, misses included, are
 * cached by name until the root or search paths change, so a file created after a failed lookup
 * stays unfound until then.
 */
#include "platform/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform {

namespace fs = std::filesystem;

void Resources::setRoot(std::string root) {
  root_ = std::move(root);
  lookupCache_.clear();
}

void Resources::setSearchPaths(std::vector<std::string> paths) {
  searchPaths_ = std::move(paths);
  lookupCache_.clear();
}

std::optional<std::string> Resources::fullPathFor(const std::string& name) const {
  if (name.empty()) return std::nullopt;
  if (auto cached = lookupCache_.find(name); cached != lookupCache_.end()) return cached->second;

  std::optional<std::string> found;
  // Passing an error code keeps the file checks from throwing; a path that cannot be examined
  // counts as not found.
  std::error_code error;
  if (fs::path(name).is_absolute()) {
    if (fs::is_regular_file(name, error)) found = name;
  } else {
    std::vector<fs::path> candidates;
    for (const std::string& searchPath : searchPaths_) {
      const fs::path base = fs::path(searchPath).is_absolute() ? fs::path(searchPath) : fs::path(root_) / searchPath;
      candidates.push_back(base / name);
    }
    // The root comes last, so a file in a search path wins over one of the same name there.
    candidates.push_back(fs::path(root_) / name);
    for (const fs::path& candidate : candidates) {
      if (fs::is_regular_file(candidate, error)) {
        found = candidate.string();
        break;
      }
    }
  }
  lookupCache_.emplace(name, found);
  return found;
}

std::optional<std::vector<char>> Resources::readBytes(const std::string& name) const {
  const auto path = fullPathFor(name);
  if (!path) return std::nullopt;
  return readWholeFile(*path);
}

std::optional<std::vector<char>> readWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Reaching the end of the file does not set bad(), so an empty file yields an empty vector, not
  // nothing.
  if (file.bad()) return std::nullopt;
  return bytes;
}

}  // namespace platform
