#pragma once

#include <functional>
#include <string>

#include "platform/services/UrlOpener.h"

namespace platform {

// Opens web addresses in the system's browser. Anything but http and https
// is refused with a log line, so a bad address never launches a program.
class BrowserUrlOpener : public UrlOpener {
 public:
  // Hands the address to the system's browser; true when one took it.
  using Launcher = std::function<bool(const std::string& url)>;

  // Launches through SDL_OpenURL.
  BrowserUrlOpener();
  // Launches through launcher instead (headless runs log, tests record).
  explicit BrowserUrlOpener(Launcher launcher) : launcher_(std::move(launcher)) {}

  bool openUrl(const std::string& url) override;

 private:
  Launcher launcher_;
};

}  // namespace platform
