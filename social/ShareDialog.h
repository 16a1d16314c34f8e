#pragma once

#include <memory>

#include "platform/core/Geometry.h"
#include "platform/core/Scene.h"

namespace platform {
class Button;
class Label;
class Touch;
struct TouchEvent;
}  // namespace platform

// The modal dialog that shares the game on Facebook or LINE. A completed
// share starts the share boost; the dialog tells whether sharing is ready,
// the boost is running or sharing is cooling down.
class ShareDialog : public platform::Layer {
 public:
  // A new dialog, shown; null when its art is missing. The owner hides it.
  static std::unique_ptr<ShareDialog> create();
  ~ShareDialog() override;
  bool init() override;

  // Claims every touch while shown, so nothing below reacts; one outside the box closes the dialog.
  bool touchBegan(platform::Touch& touch, platform::TouchEvent& event);
  // The end of a claimed touch: nothing more to do.
  void touchDone(platform::Touch& touch, platform::TouchEvent& event);

  const char* className() const override { return "ShareDialog"; }

 private:
  platform::Vec2 visibleOrigin_;
  platform::Size visibleSize_;
  platform::Label* statusLabel_ = nullptr;
  platform::Button* facebookButton_ = nullptr;
  platform::Button* lineButton_ = nullptr;
};
