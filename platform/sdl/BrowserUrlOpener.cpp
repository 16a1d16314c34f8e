/*
 * Checks each address before handing it to launcher_, so a replaced launcher gets only addresses
 * that passed too.
 */
#include "platform/sdl/BrowserUrlOpener.h"

#include <SDL_error.h>
#include <SDL_misc.h>

#include "platform/services/WebAddress.h"
#include "platform/services/Log.h"

namespace platform {

BrowserUrlOpener::BrowserUrlOpener()
    : launcher_([](const std::string& url) {
        // SDL_OpenURL returns 0 on success, which shows the request was accepted, not that the
        // page loaded.
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        log("no browser opened %s: %s", url.c_str(), SDL_GetError());
        return false;
      }) {}

bool BrowserUrlOpener::openUrl(const std::string& url) {
  if (!isWebAddress(url)) {
    log("refused to open %s: only http and https addresses are opened", url.c_str());
    return false;
  }
  return launcher_(url);
}

}  // namespace platform
