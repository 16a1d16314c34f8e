#pragma once

#include <SDL_video.h>

#include "platform/services/MessageBox.h"

namespace platform {

// The native message box over the game's window; without a window (headless) the message goes to the log.
class DesktopMessageBox : public MessageBox {
 public:
  // Shows boxes over window; null logs them instead.
  explicit DesktopMessageBox(SDL_Window* window) : window_(window) {}

  void show(const std::string& message, const std::string& title) override;

 private:
  SDL_Window* window_;
};

}  // namespace platform
