#pragma once

#include <memory>
#include <optional>

#include "platform/widgets/Widget.h"

namespace platform {

// A plain panel of a given size that holds other nodes, optionally filled
// with a colour and clipping what it holds. It takes no touches by default.
class Layout : public Widget {
 public:
  static std::unique_ptr<Layout> create();
  bool init() override;

  // Fills the panel with a colour; nothing clears it but another colour.
  void setBackgroundColor(Color4B color) { background_ = color; }
  void setClippingEnabled(bool clipping) { clipping_ = clipping; }
  bool clipsChildren() const override { return clipping_; }

  void visit(Renderer& renderer, const Transform& parentToWorld, std::uint8_t parentOpacity) override;
  const char* className() const override { return "Layout"; }

 protected:
  void draw(Renderer& renderer, const Transform& nodeToWorld, std::uint8_t opacity) override;

 private:
  std::optional<Color4B> background_;
  bool clipping_ = false;
};

}  // namespace platform
