#include "platform/core/ShownFrame.h"

#include <utility>

#include "platform/core/Stage.h"

namespace platform {

bool ShownFrame::update(Stage& stage) {
  listed_.clear();
  stage.render(listed_);
  const Mapping mapping{stage.view() ? stage.view()->frameSize() : Size{}, stage.visibleRect()};
  if (valid_ && mapping == mapping_ && listed_ == shown_) return false;
  whole_ = !valid_ || mapping != mapping_;
  // Swapped, not copied: both lists keep their room from frame to frame.
  std::swap(shown_, listed_);
  mapping_ = mapping;
  valid_ = true;
  return true;
}

}  // namespace platform
