#pragma once

#include <optional>
#include <string>

namespace platform {

// What a node shows, as a scene dump or a test reads it. Subclasses fill the
// fields that apply to them.
struct NodeDescription {
  std::optional<std::string> text;       // a label's text
  std::optional<std::string> frameName;  // a sprite's frame or image file
  std::optional<bool> enabled;           // a button's or menu item's enabled state
};

}  // namespace platform
