#pragma once

#include <string>

namespace platform {

// Opens an address in the system's browser.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;

  // Returns true when a browser took the address.
  virtual bool openUrl(const std::string& url) = 0;
};

}  // namespace platform
