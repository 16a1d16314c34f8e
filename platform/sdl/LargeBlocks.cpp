#include "platform/sdl/LargeBlocks.h"

// Any C library header says which library it is.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform {

void returnLargeBlocksWhenFreed() {
#ifdef __GLIBC__
  // Setting the bound also stops the library from moving it.
  constexpr int kLargeBlock = 1024 * 1024;
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
#endif
}

}  // namespace platform
