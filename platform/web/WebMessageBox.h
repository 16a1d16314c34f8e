#pragma once

#include "platform/services/MessageBox.h"

namespace platform {

// The browser's own alert box, logged too.
class WebMessageBox : public MessageBox {
 public:
  void show(const std::string& message, const std::string& title) override;
};

}  // namespace platform
