#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Node.h"

namespace platform {

class Sprite;

// A tappable picture of a menu, with normal, selected and disabled looks.
// It reacts only inside a Menu; on its own it just shows its state.
class MenuItem : public Node {
 public:
  using Callback = std::function<void(MenuItem* sender)>;

  // An item of sheet frames (empty names for none); null when the normal frame is missing.
  static std::unique_ptr<MenuItem> createWithFrames(const std::string& normal, const std::string& selected,
                                                    const std::string& disabled = "", Callback callback = {});
  // The base's init() stays in view beside this one, which makeNode calls with the arguments.
  using Node::init;
  bool init(const std::string& normal, const std::string& selected, const std::string& disabled,
            Callback callback);

  void setCallback(Callback callback) { callback_ = std::move(callback); }
  // A disabled item shows its disabled picture (or the normal one) and cannot be activated.
  void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  // Shows the selected picture while a finger is on the item.
  void setSelected(bool selected);
  bool isSelected() const { return selected_; }
  // Runs the callback, if the item is enabled.
  void activate();
  // The name of the picture shown now.
  std::string shownPictureName() const;

  const char* className() const override { return "MenuItem"; }
  void describe(NodeDescription& description) const override;

 private:
  void showState();

  Sprite* normal_ = nullptr;
  Sprite* selectedPicture_ = nullptr;
  Sprite* disabled_ = nullptr;
  Callback callback_;
  bool enabled_ = true;
  bool selected_ = false;
};

// A layer-sized holder of menu items that claims (and swallows) touches on
// its enabled, visible items and activates an item when the touch ends on it.
class Menu : public Node {
 public:
  static std::unique_ptr<Menu> create();
  bool init() override;
  const char* className() const override { return "Menu"; }

 private:
  MenuItem* itemAt(Vec2 worldPoint) const;

  MenuItem* selected_ = nullptr;
};

}  // namespace platform
