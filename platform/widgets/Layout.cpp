/*
 * Paints an optional background and, when clipping is on, encloses the drawing of the panel and
 * its children in a clip rectangle.
 */
#include "platform/widgets/Layout.h"

#include "platform/core/Renderer.h"

namespace platform {

std::unique_ptr<Layout> Layout::create() { return makeNode<Layout>(); }

bool Layout::init() {
  Widget::init();
  setAnchorPoint({0, 0});
  return true;
}

void Layout::visit(Renderer& renderer, const Transform& parentToWorld, std::uint8_t parentOpacity) {
  if (!clipping_ || !isVisible()) {
    Widget::visit(renderer, parentToWorld, parentOpacity);
    return;
  }
  // The bounding box is in the parent's space, hence parentToWorld. Each push needs the pop below.
  renderer.pushClip(parentToWorld.apply(boundingBox()));
  Widget::visit(renderer, parentToWorld, parentOpacity);
  renderer.popClip();
}

void Layout::draw(Renderer& renderer, const Transform& nodeToWorld, std::uint8_t opacity) {
  if (!background_) return;
  Color4B color = *background_;
  // Alpha 200 at opacity 128 gives 25600 / 255, truncated to 100.
  color.a = static_cast<std::uint8_t>(color.a * opacity / 255);
  renderer.fillRect(nodeToWorld.apply(Rect{{0, 0}, contentSize()}), color);
}

}  // namespace platform
