/*
 * Takes each method from the desktop host and wraps shareLine so that it tries the browser's share
 * sheet first, with the desktop method as fallback.
 */
#include "platform/web/WebHost.h"

#include <functional>

#include "platform/web/WebShare.h"

namespace platform {

namespace {

class SheetShare : public HostMethod {
 public:
  SheetShare(WebShare& sheet, std::unique_ptr<HostMethod> fallback) : sheet_(sheet), fallback_(std::move(fallback)) {}
  void callVoid() override {
    sheet_.share([](int, const std::string&) {}, [this] { fallback_->callVoid(); });
  }

 private:
  WebShare& sheet_;
  std::unique_ptr<HostMethod> fallback_;
};

}  // namespace

std::unique_ptr<HostMethod> WebHost::findStaticMethod(const std::string& className, const std::string& methodName,
                                                      const std::string& signature) {
  std::unique_ptr<HostMethod> method = desktop_.findStaticMethod(className, methodName, signature);
  // A method the desktop host does not find stays null, so callers can still tell that it is
  // missing.
  if (method && methodName == "shareLine") return std::make_unique<SheetShare>(sheet_, std::move(method));
  return method;
}

}  // namespace platform
