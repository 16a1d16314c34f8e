#pragma once

#include "platform/services/FacebookShare.h"
#include "platform/sdl/BrowserFacebookShare.h"

namespace platform {

class MainThreadQueue;
class WebShare;

// The Facebook share in the browser: the share sheet where the browser has
// one (code 0 once shared, 1 with the reason when the player closed it),
// else Facebook's share page in a new tab, as on the desktop.
class WebFacebookShare : public FacebookShare {
 public:
  // sheet, opener and queue must outlive the share; results arrive through queue.
  WebFacebookShare(WebShare& sheet, UrlOpener& opener, MainThreadQueue& queue, std::string siteUrl)
      : sheet_(sheet), queue_(queue), page_(opener, queue, std::move(siteUrl)) {}

  void dialog(const Parameters& parameters, Callback done) override;

 private:
  WebShare& sheet_;
  MainThreadQueue& queue_;
  BrowserFacebookShare page_;
};

}  // namespace platform
