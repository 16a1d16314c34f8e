#pragma once

#include <filesystem>

namespace platform {

// One game's claim on its data folder, so that two running games never play
// (and overwrite) the same save. It is an advisory lock (flock) on the folder
// itself: it needs no file of its own, works on a folder the game cannot
// write, and the system drops it when the game ends, even when it is killed.
class DataFolderLock {
 public:
  enum class State {
    Held,         // this game has the folder to itself
    InUse,        // another running game holds it
    Unavailable,  // the folder cannot be made, opened or locked; nothing shows another game there
  };

  // Creates the folder when missing, then claims it without waiting.
  explicit DataFolderLock(const std::filesystem::path& folder);
  // Gives the claim up.
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  State state() const { return state_; }

 private:
  int descriptor_ = -1;
  State state_ = State::Unavailable;
};

}  // namespace platform
