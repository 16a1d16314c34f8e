/*
 * Answers lookups of host methods with small objects wrapping a closure; nothing is logged or
 * opened until callVoid runs it.
 */
#include "platform/sdl/DesktopHost.h"

#include <functional>

#include "platform/services/WebAddress.h"
#include "platform/services/Log.h"
#include "platform/services/UrlOpener.h"

namespace platform {

namespace {

class DesktopMethod : public HostMethod {
 public:
  explicit DesktopMethod(std::function<void()> body) : body_(std::move(body)) {}
  void callVoid() override { body_(); }

 private:
  std::function<void()> body_;
};

}  // namespace

std::string DesktopHost::lineShareAddress() const {
  // Encoded so that an & or # in the site's address stays inside the url value instead of ending
  // it.
  return "https://social-plugins.line.me/lineit/share?url=" + urlEncode(siteUrl_);
}

std::unique_ptr<HostMethod> DesktopHost::findStaticMethod(const std::string& /*className*/, const std::string& methodName,
                                                          const std::string& signature) {
  if (signature != "()V") return nullptr;
  if (methodName == "showGAD") {
    return std::make_unique<DesktopMethod>(
        [] { debugLog("an advertisement would be shown here: the desktop has no advertising network"); });
  }
  if (methodName == "shareLine") {
    // Captures the host itself and builds the address at call time, so the returned method must
    // not outlive the host.
    return std::make_unique<DesktopMethod>([this] { opener_.openUrl(lineShareAddress()); });
  }
  return nullptr;
}

}  // namespace platform
