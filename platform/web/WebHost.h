#pragma once

#include <memory>
#include <string>

#include "platform/sdl/DesktopHost.h"
#include "platform/services/HostBridge.h"

namespace platform {

class UrlOpener;
class WebShare;

// The page as the game's host: shareLine "()V" opens the browser's share
// sheet for the game's site, or LINE's share page in a new tab where the
// browser has none; showGAD "()V" only logs, as on the desktop.
class WebHost : public HostBridge {
 public:
  // sheet and opener must outlive the host.
  WebHost(WebShare& sheet, UrlOpener& opener, std::string siteUrl) : sheet_(sheet), desktop_(opener, std::move(siteUrl)) {}

  std::unique_ptr<HostMethod> findStaticMethod(const std::string& className, const std::string& methodName,
                                               const std::string& signature) override;

 private:
  WebShare& sheet_;
  // The desktop's methods: the fallback share page and the advertisement's log line.
  DesktopHost desktop_;
};

}  // namespace platform
