#include "platform/store/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/services/Log.h"

namespace platform {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  std::error_code ignored;
  // A folder that cannot be made is the store's to report when it opens.
  std::filesystem::create_directories(folder, ignored);
  descriptor_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor_ < 0) return;
  if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::Held;
    return;
  }
  const int reason = errno;
  if (reason == EWOULDBLOCK) {
    state_ = State::InUse;
  } else {
    log("store: cannot lock the data folder %s (%s); a second game on it would not be noticed", folder.c_str(),
        std::strerror(reason));
  }
  ::close(descriptor_);
  descriptor_ = -1;
}

DataFolderLock::~DataFolderLock() {
  // Closing the folder ends the lock.
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace platform
