#include "platform/web/WebFacebookShare.h"

#include <memory>

#include "platform/sdl/MainThreadQueue.h"
#include "platform/web/WebShare.h"

namespace platform {

void WebFacebookShare::dialog(const Parameters& parameters, Callback done) {
  // Shared between the two ways, of which only one runs.
  auto callback = std::make_shared<Callback>(std::move(done));
  sheet_.share(
      [this, callback](int code, const std::string& message) {
        queue_.post([callback, code, message] {
          if (*callback) (*callback)(code, message);
        });
      },
      [this, &parameters, callback] { page_.dialog(parameters, std::move(*callback)); });
}

}  // namespace platform
