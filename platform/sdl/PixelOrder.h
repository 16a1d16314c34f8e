#pragma once

#include "platform/sdl/SdlHandles.h"

namespace platform {

// Swaps the red and blue bytes of every pixel of a 32-bit surface in place:
// ARGB8888 and ABGR8888 (R, G, B, A bytes) turn into each other.
void swapRedAndBlue(SDL_Surface& surface);

}  // namespace platform
