#pragma once

#include <string>

namespace platform {

// The system's native message box.
class MessageBox {
 public:
  virtual ~MessageBox() = default;

  // Shows a message with a title and an OK button.
  virtual void show(const std::string& message, const std::string& title) = 0;
};

}  // namespace platform
