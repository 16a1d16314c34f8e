/*
 * Opens the share page at once but posts the outcome to the queue, so done never runs inside
 * dialog.
 */
#include "platform/sdl/BrowserFacebookShare.h"

#include "platform/sdl/MainThreadQueue.h"
#include "platform/services/WebAddress.h"
#include "platform/services/UrlOpener.h"

namespace platform {

std::string BrowserFacebookShare::shareAddress() const {
  // Encoding keeps any & or ? of the site's address inside the u parameter.
  return "https://www.facebook.com/sharer/sharer.php?u=" + urlEncode(siteUrl_);
}

void BrowserFacebookShare::dialog(const Parameters& /*parameters*/, Callback done) {
  const bool opened = opener_.openUrl(shareAddress());
  queue_.post([done = std::move(done), opened] {
    if (!done) return;
    if (opened) {
      done(0, "");
    } else {
      done(1, "no browser could open the Facebook share page");
    }
  });
}

}  // namespace platform
