/*
 * Keeps onClick inside the button's listener and calls it directly on a click, so pass a non-empty
 * function whose captures outlive the button.
 */
#include "ui/TutorialConfirmButton.h"

#include "platform/widgets/Button.h"

std::unique_ptr<platform::Button> makeTutorialConfirmButton(platform::Vec2 at, std::function<void()> onClick) {
  auto button = platform::Button::create("btn_tut_confirm.png", "btn_tut_confirm_pre.png");
  if (!button) return nullptr;
  button->setScale(0.6f);
  button->setPosition(at);
  button->addClickEventListener([onClick = std::move(onClick)](platform::Widget*) { onClick(); });
  return button;
}
