#pragma once

#include <functional>
#include <memory>

#include "platform/core/Geometry.h"

namespace platform {
class Button;
}  // namespace platform

// The confirm button under a tutorial page, as the factory, the drawer and
// the production screen each show it: "btn_tut_confirm.png" with its pressed
// picture, scale 0.6, centred at `at`; a click runs onClick. Null when its
// art is missing. Its owner decides when it is shown.
std::unique_ptr<platform::Button> makeTutorialConfirmButton(platform::Vec2 at, std::function<void()> onClick);
