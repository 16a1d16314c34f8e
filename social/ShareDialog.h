#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/core/Scene.h"
#include "state/StoreWatch.h"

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

  // Records a completed share: the boost runs from now for three minutes.
  void completeShare();
  // Every frame, shown or hidden: the state's text and whether the share buttons work.
  void update(float dt) override;
  // The Facebook button: opens Facebook's share dialog; a completed share starts the boost.
  void shareOnFacebook();
  // The LINE button: asks the host to share on LINE and starts the boost five seconds later.
  void shareOnLine();
  // The answer of Facebook's share dialog: 0 and 2 complete the share, any other code means no Facebook.
  void facebookResult(int resultCode, const std::string& message);
  // True from a LINE share until its boost starts.
  bool isWaitingForLine() const { return waitingForLine_; }

  // Claims every touch while shown, so nothing below reacts; one outside the box closes the dialog.
  bool touchBegan(platform::Touch& touch, platform::TouchEvent& event);
  // The end of a claimed touch: nothing more to do.
  void touchDone(platform::Touch& touch, platform::TouchEvent& event);

  const char* className() const override { return "ShareDialog"; }

 private:
  // The centre of the visible area at creation, where the dialog stands.
  platform::Vec2 centre_;
  platform::Label* statusLabel_ = nullptr;
  platform::Button* facebookButton_ = nullptr;
  platform::Button* lineButton_ = nullptr;
  bool waitingForLine_ = false;
  // When the status was last shown: it changes only with the second or the store.
  StoreWatch watch_;
  std::int64_t shownAt_ = 0;
};
