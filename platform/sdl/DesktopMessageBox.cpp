/*
 * Logs each message first, then shows it in an SDL box if there is a window; a box that cannot be
 * shown is logged too.
 */
#include "platform/sdl/DesktopMessageBox.h"

#include <SDL_messagebox.h>

#include "platform/services/Log.h"

namespace platform {

void DesktopMessageBox::show(const std::string& message, const std::string& title) {
  log("message box \"%s\": %s", title.c_str(), message.c_str());
  if (!window_) return;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), window_) != 0) {
    log("cannot show the message box: %s", SDL_GetError());
  }
}

}  // namespace platform
