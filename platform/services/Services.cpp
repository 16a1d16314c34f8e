/*
 * Keeps one process-wide set of service pointers and swaps it as a whole. Each InstalledServices
 * saves the set it finds and restores it on destruction, so nested ones must end in reverse order
 * of creation.
 */
#include "platform/services/Services.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

bool complete(const ServiceSet& set) {
  return set.audio && set.store && set.http && set.urlOpener && set.facebook && set.host && set.messageBox &&
         set.clock && set.random;
}

}  // namespace

Services& services() {
  static Services instance;
  return instance;
}

void Services::failWithoutServices() {
  std::fputs("a platform service was used while none was installed\n", stderr);
  std::abort();
}

InstalledServices::InstalledServices(const ServiceSet& set) : previous_(services().set_) {
  // Checked before the swap, so need() meets a null only while no set is installed.
  if (!complete(set)) {
    std::fputs("an incomplete set of platform services cannot be installed\n", stderr);
    std::abort();
  }
  services().set_ = set;
}

InstalledServices::~InstalledServices() { services().set_ = previous_; }

}  // namespace platform
