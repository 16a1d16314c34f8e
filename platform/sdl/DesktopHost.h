#pragma once

#include <string>

#include "platform/services/HostBridge.h"

namespace platform {

class UrlOpener;

// The desktop program as the game's host. It offers the two host methods
// the game calls: showGAD "()V", which only logs, as the desktop has no
// advertising network, and shareLine "()V", which opens LINE's share page
// for the game's site in the browser.
class DesktopHost : public HostBridge {
 public:
  // Shares siteUrl through opener; both must outlive the host.
  DesktopHost(UrlOpener& opener, std::string siteUrl) : opener_(opener), siteUrl_(std::move(siteUrl)) {}

  // Any class name reaches the desktop shell; only the two methods above exist.
  std::unique_ptr<HostMethod> findStaticMethod(const std::string& className, const std::string& methodName,
                                               const std::string& signature) override;

  // The LINE share page for the site.
  std::string lineShareAddress() const;

 private:
  UrlOpener& opener_;
  std::string siteUrl_;
};

}  // namespace platform
