#pragma once

#include <functional>
#include <string>

#include "platform/core/Geometry.h"

namespace platform {
class Label;
class NineSliceSprite;
class Node;
class Sprite;
class Touch;
struct TouchEvent;
}  // namespace platform

// The box both purchase dialogs are built on: a 200 x 160 background at the
// centre of the visible area with a picture, a description, a separator, a
// ball icon and a price, a close button, and the touch rule that makes the
// dialog modal. The dialog owns the nodes; the box keeps plain pointers.
class DialogBox {
 public:
  using TouchBegan = std::function<bool(platform::Touch&, platform::TouchEvent&)>;
  using TouchEnded = std::function<void(platform::Touch&, platform::TouchEvent&)>;

  // Reads the centre of the visible area, where the box is laid out.
  DialogBox();

  platform::Vec2 centre() const { return centre_; }
  // Adds a background of a sheet frame covering the box; null when the frame is missing.
  platform::NineSliceSprite* addBackground(platform::Node& dialog, const std::string& frame);
  // Adds the picture, description, separator, ball icon (of ballFrame) and price; false when art is missing.
  bool addContents(platform::Node& dialog, const std::string& ballFrame);
  // Adds the close button at the box's top-right corner; its click only hides the dialog.
  bool addCloseButton(platform::Node& dialog);
  // Registers the dialog's swallowing touch listener with the dialog's priority;
  // while the dialog shows it takes the scrolls too.
  void listen(platform::Node& dialog, TouchBegan began, TouchEnded ended);

  // Shows picture pictureIndex, the price with separators and the description;
  // the price and the description shrink to fit inside the box, and the picture
  // shrinks above a description too tall to leave it its place.
  void fill(int pictureIndex, const std::string& cost, const std::string& description);
  // The modal rule: declined while the dialog or its parent is hidden; otherwise
  // claimed, and a touch outside the 190 x 150 rectangle at the centre hides it.
  bool claimTouch(platform::Node& dialog, const platform::Touch& touch) const;

  // The ball icon's centre and height, for what is laid out below it.
  platform::Vec2 ballIconPosition() const { return ballIconPosition_; }
  float ballIconHeight() const { return ballIconHeight_; }

 private:
  // Puts the picture at its place, or shrinks it above the description where that reaches up into it.
  void keepPictureAboveDescription();

  platform::Vec2 centre_;
  platform::Vec2 picturePosition_;
  platform::Vec2 ballIconPosition_;
  float ballIconHeight_ = 0;
  platform::Sprite* pictureSprite_ = nullptr;
  platform::Label* descriptionLabel_ = nullptr;
  platform::Label* costLabel_ = nullptr;
};
