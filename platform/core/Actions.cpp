/*
 * Implements the concrete actions and the ones that combine others. Timed actions capture the
 * node's state in start() and compute each step from that and the progress, so start() must come
 * before step(). Combining actions drive their parts through the same start, step and isDone
 * calls, passing leftover time along, and judge their end from counters or parts rather than from
 * the base state. After stepping a part they check isStopped(), because a called function may have
 * stopped them.
 */
#include "platform/core/Actions.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Animation.h"
#include "platform/core/Node.h"
#include "platform/core/Sprite.h"

namespace platform {

void MoveTo::start(Node& target) {
  IntervalAction::start(target);
  from_ = target.position();
}

void MoveTo::apply(float progress) { target()->setPosition(from_ + (destination_ - from_) * progress); }

void MoveBy::start(Node& target) {
  IntervalAction::start(target);
  from_ = target.position();
  shown_ = from_;
}

void MoveBy::apply(float progress) {
  // Keep what moved the node since our last step (another move of a spawn, or
  // two moves started in one frame), so offsets add up instead of overwriting.
  from_ = from_ + (target()->position() - shown_);
  // Two moves by 10 from x = 0, both halfway: the first puts the node at 5, the second sees that
  // shift, takes 5 as its start and shows 10. At their ends they show 15 and then 20.
  shown_ = from_ + offset_ * progress;
  target()->setPosition(shown_);
}

void FadeOut::start(Node& target) {
  IntervalAction::start(target);
  from_ = target.opacity();
}

void FadeOut::apply(float progress) {
  // Rounds to the nearest level: from 255, halfway gives 127.5 and so 128. Progress within [0, 1]
  // keeps the result within the byte's range.
  target()->setOpacity(static_cast<std::uint8_t>(std::lround(from_ * (1.0f - progress))));
}

// The animation must not be null. The base is initialised first, so the duration is read before
// the pointer is moved away.
Animate::Animate(std::shared_ptr<const Animation> animation)
    : IntervalAction(animation->duration()), animation_(std::move(animation)) {}

void Animate::apply(float progress) {
  const int count = static_cast<int>(animation_->frames.size());
  auto* sprite = dynamic_cast<Sprite*>(target());
  if (count == 0 || !sprite) return;
  // With 4 frames, progress 0.6 gives 2.4 and so frame 2; progress 1 would give 4, one past the
  // end, hence the clamp to 3.
  const int index = std::min(count - 1, static_cast<int>(progress * static_cast<float>(count)));
  if (index == shownFrame_ && progress < 1.0f) return;
  shownFrame_ = index;
  sprite->setSpriteFrame(animation_->frames[static_cast<std::size_t>(index)]);
}

void Sequence::start(Node& target) {
  Action::start(target);
  current_ = 0;
  if (!actions_.empty()) actions_.front()->start(target);
}

// With a 0.3 s wait before a move and dt 0.4, the wait returns 0.1 and the move starts and
// advances by 0.1 in the same call.
float Sequence::step(float dt) {
  float remaining = dt;
  while (current_ < actions_.size()) {
    const float left = actions_[current_]->step(remaining);
    // An action (a called function, say) may have stopped this sequence.
    if (isStopped() || !actions_[current_]->isDone()) return 0;
    remaining = left;
    // Parts start when their turn comes, so a MoveBy or FadeOut begins from where the earlier
    // parts left the node.
    if (++current_ < actions_.size()) actions_[current_]->start(*target());
  }
  return remaining;
}

void Spawn::start(Node& target) {
  Action::start(target);
  for (auto& action : actions_) action->start(target);
}

float Spawn::step(float dt) {
  float leftover = dt;
  for (auto& action : actions_) {
    if (action->isDone()) continue;
    // The part that ends last leaves the least time: parts of 0.1 s and 0.3 s stepped by 0.5 leave
    // 0.4 and 0.2, so 0.2 is handed back.
    leftover = std::min(leftover, action->step(dt));
    if (isStopped()) return 0;
  }
  return isDone() ? leftover : 0;
}

bool Spawn::isDone() const {
  return std::all_of(actions_.begin(), actions_.end(), [](const auto& action) { return action->isDone(); });
}

void Repeat::start(Node& target) {
  Action::start(target);
  count_ = 0;
  action_->start(target);
}

// Instant actions use up no time, so all their rounds run within one call. With times of zero or
// less the loop is skipped and dt comes back whole.
float Repeat::step(float dt) {
  float remaining = dt;
  while (count_ < times_) {
    const float left = action_->step(remaining);
    if (isStopped() || !action_->isDone()) return 0;
    remaining = left;
    if (++count_ < times_) action_->start(*target());
  }
  return remaining;
}

void RepeatForever::start(Node& target) {
  Action::start(target);
  action_->start(target);
}

float RepeatForever::step(float dt) {
  float remaining = dt;
  for (;;) {
    const float left = action_->step(remaining);
    if (isStopped() || !action_->isDone()) return 0;
    // Restarting before the check below means the next frame finds the action ready to run. A 0.3
    // s action with dt 1.0 finishes three rounds and enters the fourth with 0.1.
    action_->start(*target());
    // A round that took no time would loop for ever; the next frame carries on.
    if (left >= remaining) return 0;
    remaining = left;
  }
}

// Stopping must reach the parts: a nested sequence in mid-step checks its own state, and would
// otherwise go on to its next action after the outer one was stopped.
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
// The function must not be empty, since calling an empty std::function throws when the action
// runs.
std::unique_ptr<Action> callFunc(std::function<void()> function) {
  return std::make_unique<CallFunc>(std::move(function));
}
std::unique_ptr<Action> hide() { return std::make_unique<Hide>(); }
std::unique_ptr<Action> removeSelf() { return std::make_unique<RemoveSelf>(); }
// The wrapped action must not be null; Repeat and RepeatForever use it unchecked.
std::unique_ptr<Action> repeat(std::unique_ptr<Action> action, int times) {
  return std::make_unique<Repeat>(std::move(action), times);
}
std::unique_ptr<Action> repeatForever(std::unique_ptr<Action> action) {
  return std::make_unique<RepeatForever>(std::move(action));
}

}  // namespace platform
