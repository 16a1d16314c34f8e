/*
 * Starts SDL and then SDL_image for one object's lifetime, and shuts them down in reverse order.
 */
#include "platform/sdl/SdlSession.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/services/Log.h"

namespace platform {

SdlSession::SdlSession(std::uint32_t subsystems) {
  if (SDL_Init(subsystems) != 0) {
    log("SDL could not start: %s", SDL_GetError());
    return;
  }
  started_ = true;
  const int wanted = IMG_INIT_PNG | IMG_INIT_JPG;
  // A missing decoder is only logged; started_ stays true and the session goes on.
  if ((IMG_Init(wanted) & wanted) != wanted) log("SDL_image lacks PNG or JPEG support: %s", IMG_GetError());
}

SdlSession::~SdlSession() {
  if (!started_) return;
  IMG_Quit();
  SDL_Quit();
}

}  // namespace platform
