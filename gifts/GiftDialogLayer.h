#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Scene.h"

// What the three gift dialogs share: a full-screen layer that keeps the
// visible origin and size it was made with, laid out around their centre,
// with a close button that hides it. It takes no touches of its own, so
// touches beside a dialog reach the calendar beneath.
class GiftDialogLayer : public platform::Layer {
 public:
  bool init() override;

 protected:
  // The centre of the visible area at creation.
  platform::Vec2 centre() const { return centre_; }
  // Adds the close button with its top-right corner on box's; false when its art is missing.
  bool addCloseButton(const platform::Rect& box, int zOrder = 0);

  platform::Vec2 centre_;
};
