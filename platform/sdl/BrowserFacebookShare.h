#pragma once

#include <string>

#include "platform/services/FacebookShare.h"

namespace platform {

class MainThreadQueue;
class UrlOpener;

// Facebook sharing on the desktop: Facebook's share page for the game's
// site, opened in the browser. The result arrives on the next frame: code 0
// when a browser took the page, code 1 with a message when none did.
class BrowserFacebookShare : public FacebookShare {
 public:
  // Opens pages through opener and delivers results through queue; all must outlive the share.
  BrowserFacebookShare(UrlOpener& opener, MainThreadQueue& queue, std::string siteUrl)
      : opener_(opener), queue_(queue), siteUrl_(std::move(siteUrl)) {}

  // The dialog's parameters do not change the page: it always shares the site.
  void dialog(const Parameters& parameters, Callback done) override;

  // Facebook's share page for the site.
  std::string shareAddress() const;

 private:
  UrlOpener& opener_;
  MainThreadQueue& queue_;
  std::string siteUrl_;
};

}  // namespace platform
