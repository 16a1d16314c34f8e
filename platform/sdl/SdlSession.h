#pragma once

#include <cstdint>

namespace platform {

// SDL and SDL_image started for the lifetime of this object. Headless runs
// start no subsystem at all: software rendering and decoding need none.
class SdlSession {
 public:
  // Starts SDL with the given subsystems (SDL_INIT_* flags); ok() tells whether it worked.
  explicit SdlSession(std::uint32_t subsystems);
  ~SdlSession();
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;

  // True when SDL started.
  bool ok() const { return started_; }

 private:
  bool started_ = false;
};

}  // namespace platform
