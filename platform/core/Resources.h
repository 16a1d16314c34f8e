#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

// Finds the game's files: a name such as "splash.png" is looked up in each
// search path (e.g. "hd", then "sd") under the resource root, then in the
// root itself.
class Resources {
 public:
  // Sets the folder that holds the resource folders; clears the lookup cache.
  void setRoot(std::string root);
  const std::string& root() const { return root_; }

  // Replaces the search paths; relative paths are taken under the root.
  void setSearchPaths(std::vector<std::string> paths);
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }

  // The full path of the first existing file of that name, or nothing.
  std::optional<std::string> fullPathFor(const std::string& name) const;
  // The whole content of a resource file, or nothing when it is missing or unreadable.
  std::optional<std::vector<char>> readBytes(const std::string& name) const;

 private:
  std::string root_ = ".";
  std::vector<std::string> searchPaths_;
  mutable std::unordered_map<std::string, std::optional<std::string>> lookupCache_;
};

// Reads a whole file from disk; nothing when it cannot be read.
std::optional<std::vector<char>> readWholeFile(const std::string& path);

}  // namespace platform
