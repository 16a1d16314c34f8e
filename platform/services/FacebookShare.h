#pragma once

#include <functional>
#include <map>
#include <string>

namespace platform {

// The Facebook plug-in's share dialog.
class FacebookShare {
 public:
  // resultCode 0 means the share was completed; message explains any other code.
  using Callback = std::function<void(int resultCode, const std::string& message)>;
  using Parameters = std::map<std::string, std::string>;

  virtual ~FacebookShare() = default;

  // Opens the share dialog with its text parameters; done is called once, on the main thread.
  virtual void dialog(const Parameters& parameters, Callback done) = 0;
};

}  // namespace platform
