// A large block freed goes back to the system at once, even after an even
// larger one was freed (which by default would keep later ones in the heap).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/LargeBlocks.h"

#if defined(__SANITIZE_ADDRESS__)
#define GLACIMO_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define GLACIMO_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define GLACIMO_OWN_ALLOCATOR 1
#endif

namespace platform {
namespace {

// The process's resident memory in kilobytes, from the kernel.
long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// The resident memory while a block of megabytes, every page written, is alive; it is freed on return.
long touchedBlock(int megabytes) {
  std::vector<char> block(static_cast<std::size_t>(megabytes) << 20, 1);
  // Reading a byte back keeps the block from being left out.
  const volatile char kept = block[block.size() / 2];
  static_cast<void>(kept);
  return residentKilobytes();
}

TEST(LargeBlocks, AFreedPictureSizedBlockLeavesResidentMemory) {
#if !defined(__GLIBC__) || defined(GLACIMO_OWN_ALLOCATOR)
  GTEST_SKIP() << "only glibc's own allocator moves its bound (a sanitizer brings its own)";
#endif
  if (residentKilobytes() < 0) GTEST_SKIP() << "no /proc/self/status";
  returnLargeBlocksWhenFreed();
  touchedBlock(24);
  const long before = residentKilobytes();
  const long during = touchedBlock(12);
  const long after = residentKilobytes();
  EXPECT_GT(during - before, 10 * 1024);
  EXPECT_LT(after - before, 2 * 1024) << "the freed block stayed resident";
}

}  // namespace
}  // namespace platform
