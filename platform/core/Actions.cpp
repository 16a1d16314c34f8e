/*
 * Changes a node's position, opacity or sprite frame over time, and joins actions in a row, side
 * by side or in rounds. The moves and the fade read the node's state in start and work from it in
 * apply, so start has to come first. Containers pass the stage time down through advance, and
 * start a following part or round at the end time of the one before rather than at the frame's
 * time, so late frames add no drift. In the other direction, nextEventTime carries up when a part
 * next needs attention.
 */
#include "platform/core/Actions.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Animation.h"
#include "platform/core/Node.h"
#include "platform/core/Sprite.h"

namespace platform {

void MoveTo::start(Node& target, double time) {
  IntervalAction::start(target, time);
  from_ = target.position();
}

void MoveTo::apply(float progress) { target()->setPosition(from_ + (destination_ - from_) * progress); }

// Setting shown_ to the start position makes the first correction in apply zero unless something
// else has moved the node in between.
void MoveBy::start(Node& target, double time) {
  IntervalAction::start(target, time);
  from_ = target.position();
  shown_ = from_;
}

// On one axis, from 10 with an offset of 100, half way shows 60. If another move then takes the
// node to 65, the next step at 0.6 shifts from_ to 15 and shows 75.
void MoveBy::apply(float progress) {
  // Keep what moved the node since our last step (another move of a spawn, or
  // two moves started in one frame), so offsets add up instead of overwriting.
  from_ = from_ + (target()->position() - shown_);
  shown_ = from_ + offset_ * progress;
  target()->setPosition(shown_);
}

void FadeOut::start(Node& target, double time) {
  IntervalAction::start(target, time);
  from_ = target.opacity();
}

// Works from the opacity at the start, not the current one, so rounding doesn't build up: from
// 255, half way gives 127.5, rounded to 128.
void FadeOut::apply(float progress) {
  target()->setOpacity(static_cast<std::uint8_t>(std::lround(from_ * (1.0f - progress))));
}

// The base class is initialised before animation_, so the duration is read before the pointer is
// moved from. The animation must not be null.
Animate::Animate(std::shared_ptr<const Animation> animation)
    : IntervalAction(animation->duration()), animation_(std::move(animation)) {}

void Animate::apply(float progress) {
  const int count = static_cast<int>(animation_->frames.size());
  auto* sprite = dynamic_cast<Sprite*>(target());
  if (count == 0 || !sprite) return;
  // With 4 frames, progress 0.5 picks index 2; progress 1 would give 4, past the end, and is held
  // at 3.
  const int index = std::min(count - 1, static_cast<int>(progress * static_cast<float>(count)));
  if (index == shownFrame_ && progress < 1.0f) return;
  shownFrame_ = index;
  sprite->setSpriteFrame(animation_->frames[static_cast<std::size_t>(index)]);
}

// Starts the first part alone; later ones start in advance, so a MoveBy there takes off from where
// the earlier parts left the node. An empty sequence finishes here, as current_ would index
// nothing.
void Sequence::start(Node& target, double time) {
  Action::start(target, time);
  current_ = 0;
  if (actions_.empty()) {
    finish(time);
    return;
  }
  actions_.front()->start(target, time);
}

// Goes through as many parts as the time covers. If the first part ended at 0.3 and the frame is
// at 1.0, the second starts at 0.3 and is advanced to 1.0 in the same call.
void Sequence::advance(double time) {
  while (isRunning()) {
    Action& part = *actions_[current_];
    part.advance(time);
    // A called function may have stopped this sequence.
    if (!isRunning() || !part.isDone()) return;
    if (++current_ == actions_.size()) {
      finish(part.endTime());
      return;
    }
    actions_[current_]->start(*target(), part.endTime());
  }
}

double Sequence::nextEventTime() const { return isRunning() ? actions_[current_]->nextEventTime() : kNever; }

void Spawn::start(Node& target, double time) {
  Action::start(target, time);
  for (auto& action : actions_) action->start(target, time);
  // Finishing an empty spawn here also keeps advance from reaching front() on an empty list.
  if (actions_.empty()) finish(time);
}

void Spawn::advance(double time) {
  if (!isRunning()) return;
  bool allDone = true;
  for (auto& action : actions_) {
    if (!action->isDone()) action->advance(time);
    // A part's called function may have stopped the spawn, and the parts after it must then not
    // move.
    if (!isRunning()) return;
    allDone = allDone && action->isDone();
  }
  if (!allDone) return;
  // The end is the latest of the parts' own ends: with parts ended at 0.4 and 0.9, a frame at 1.0
  // reports 0.9 to whatever follows.
  double end = actions_.front()->endTime();
  for (const auto& action : actions_) end = std::max(end, action->endTime());
  finish(end);
}

double Spawn::nextEventTime() const {
  if (!isRunning()) return kNever;
  // Parts that move the same node relatively add what the others did since
  // their last step, so shown at other times their sums would round apart.
  const auto running = std::count_if(actions_.begin(), actions_.end(), [](const auto& action) {
    return action->isRunning();
  });
  if (running > 1) return kEveryFrame;
  double next = kNever;
  for (const auto& action : actions_) next = std::min(next, action->nextEventTime());
  return next;
}

void Repeat::start(Node& target, double time) {
  Action::start(target, time);
  count_ = 0;
  action_->start(target, time);
  if (times_ <= 0) finish(time);
}

// A step may complete several rounds: a 0.25 second action started at 0 and advanced to 0.6 ends
// rounds at 0.25 and 0.5, and the third runs on from 0.5.
void Repeat::advance(double time) {
  while (isRunning()) {
    action_->advance(time);
    if (!isRunning() || !action_->isDone()) return;
    if (++count_ >= times_) {
      finish(action_->endTime());
      return;
    }
    action_->start(*target(), action_->endTime());
  }
}

double Repeat::nextEventTime() const { return isRunning() ? action_->nextEventTime() : kNever; }

void RepeatForever::start(Node& target, double time) {
  Action::start(target, time);
  roundStart_ = time;
  action_->start(target, time);
}

void RepeatForever::advance(double time) {
  while (isRunning()) {
    action_->advance(time);
    if (!isRunning() || !action_->isDone()) return;
    // Read before the restart below, which gives the action a new run. roundStart_ then holds
    // where that run begins, to be compared with its end.
    const double end = action_->endTime();
    // A round that took no time would loop for ever; the next frame carries on.
    const bool tookNoTime = end <= roundStart_;
    roundStart_ = end;
    // Restarted even after a round without length, so the action is ready when the next frame
    // advances it.
    action_->start(*target(), end);
    if (tookNoTime) return;
  }
}

double RepeatForever::nextEventTime() const { return isRunning() ? action_->nextEventTime() : kNever; }

// Marks the sequence itself first, then passes the stop to each part, reaching containers nested
// inside.
void Sequence::stop() {
  Action::stop();
  for (auto& action : actions_) action->stop();
}

void Spawn::stop() {
  Action::stop();
  for (auto& action : actions_) action->stop();
}

void Repeat::stop() {
  Action::stop();
  action_->stop();
}

void RepeatForever::stop() {
  Action::stop();
  action_->stop();
}

void Hide::perform(Node& target) { target.setVisible(false); }

void RemoveSelf::perform(Node& target) { target.removeFromParent(); }

std::unique_ptr<Action> moveTo(float duration, Vec2 destination) {
  return std::make_unique<MoveTo>(duration, destination);
}
std::unique_ptr<Action> moveBy(float duration, Vec2 offset) { return std::make_unique<MoveBy>(duration, offset); }
std::unique_ptr<Action> delayTime(float duration) { return std::make_unique<DelayTime>(duration); }
std::unique_ptr<Action> fadeOut(float duration) { return std::make_unique<FadeOut>(duration); }
std::unique_ptr<Action> animate(std::shared_ptr<const Animation> animation) {
  return std::make_unique<Animate>(std::move(animation));
}
std::unique_ptr<Action> callFunc(std::function<void()> function) {
  return std::make_unique<CallFunc>(std::move(function));
}
std::unique_ptr<Action> hide() { return std::make_unique<Hide>(); }
std::unique_ptr<Action> removeSelf() { return std::make_unique<RemoveSelf>(); }
// Takes the action over. The same object is started again for each round, not copied, so whatever
// a round changes in it has to be set up again by its start.
std::unique_ptr<Action> repeat(std::unique_ptr<Action> action, int times) {
  return std::make_unique<Repeat>(std::move(action), times);
}
std::unique_ptr<Action> repeatForever(std::unique_ptr<Action> action) {
  return std::make_unique<RepeatForever>(std::move(action));
}

}  // namespace platform
