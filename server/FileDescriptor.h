#pragma once

#include <unistd.h>

#include <utility>

namespace server {

// An open file or socket, closed when this goes.
class FileDescriptor {
 public:
  FileDescriptor() = default;
  // Takes ownership of fd (-1: none).
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) FileDescriptor(std::move(other)).swap(*this);
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  // The descriptor, still owned by this; -1 when there is none.
  int get() const { return fd_; }
  // Whether a descriptor is held.
  explicit operator bool() const { return fd_ >= 0; }
  // Hands the descriptor over to the caller, who must close it.
  int release() { return std::exchange(fd_, -1); }

 private:
  void swap(FileDescriptor& other) noexcept { std::swap(fd_, other.fd_); }

  int fd_ = -1;
};

}  // namespace server
