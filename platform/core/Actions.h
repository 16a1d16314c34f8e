#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Action.h"
#include "platform/core/Geometry.h"

namespace platform {

struct Animation;

// Moves the node to a point over a duration.
class MoveTo : public IntervalAction {
 public:
  MoveTo(float duration, Vec2 destination) : IntervalAction(duration), destination_(destination) {}
  void start(Node& target, double time) override;

 protected:
  void apply(float progress) override;

 private:
  Vec2 destination_;
  Vec2 from_;
};

// Moves the node by an offset over a duration, from wherever it is when it starts.
class MoveBy : public IntervalAction {
 public:
  MoveBy(float duration, Vec2 offset) : IntervalAction(duration), offset_(offset) {}
  void start(Node& target, double time) override;

 protected:
  void apply(float progress) override;

 private:
  Vec2 offset_;
  Vec2 from_;
  // Where this move last put the node; the node may have moved since.
  Vec2 shown_;
};

// Waits.
class DelayTime : public IntervalAction {
 public:
  explicit DelayTime(float duration) : IntervalAction(duration) {}

 protected:
  void apply(float) override {}
};

// Fades the node from its opacity at the start to fully transparent.
class FadeOut : public IntervalAction {
 public:
  explicit FadeOut(float duration) : IntervalAction(duration) {}
  void start(Node& target, double time) override;

 protected:
  void apply(float progress) override;

 private:
  float from_ = 255;
};

// Shows the frames of an animation on a sprite, each for the animation's delay.
class Animate : public IntervalAction {
 public:
  explicit Animate(std::shared_ptr<const Animation> animation);

 protected:
  void apply(float progress) override;

 private:
  std::shared_ptr<const Animation> animation_;
  int shownFrame_ = -1;
};

// Runs its actions one after another; each starts when the one before ended.
class Sequence : public Action {
 public:
  explicit Sequence(std::vector<std::unique_ptr<Action>> actions) : actions_(std::move(actions)) {}
  void start(Node& target, double time) override;
  void advance(double time) override;
  double nextEventTime() const override;
  void stop() override;

 private:
  std::vector<std::unique_ptr<Action>> actions_;
  std::size_t current_ = 0;
};

// Runs its actions together; done when the longest is.
class Spawn : public Action {
 public:
  explicit Spawn(std::vector<std::unique_ptr<Action>> actions) : actions_(std::move(actions)) {}
  void start(Node& target, double time) override;
  void advance(double time) override;
  double nextEventTime() const override;
  void stop() override;

 private:
  std::vector<std::unique_ptr<Action>> actions_;
};

// Runs an action a number of times, restarting it each time.
class Repeat : public Action {
 public:
  Repeat(std::unique_ptr<Action> action, int times) : action_(std::move(action)), times_(times) {}
  void start(Node& target, double time) override;
  void advance(double time) override;
  double nextEventTime() const override;
  void stop() override;

 private:
  std::unique_ptr<Action> action_;
  int times_;
  int count_ = 0;
};

// Runs an action again and again until stopped.
class RepeatForever : public Action {
 public:
  explicit RepeatForever(std::unique_ptr<Action> action) : action_(std::move(action)) {}
  void start(Node& target, double time) override;
  void advance(double time) override;
  double nextEventTime() const override;
  void stop() override;

 private:
  std::unique_ptr<Action> action_;
  double roundStart_ = 0;
};

// Calls a function.
class CallFunc : public InstantAction {
 public:
  explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}

 protected:
  void perform(Node&) override { function_(); }

 private:
  std::function<void()> function_;
};

// Hides the node.
class Hide : public InstantAction {
 protected:
  void perform(Node& target) override;
};

// Takes the node out of the tree; it is destroyed at the end of the frame.
class RemoveSelf : public InstantAction {
 protected:
  void perform(Node& target) override;
};

// ----- Shorthands that read like a description of the motion -----
std::unique_ptr<Action> moveTo(float duration, Vec2 destination);
std::unique_ptr<Action> moveBy(float duration, Vec2 offset);
std::unique_ptr<Action> delayTime(float duration);
std::unique_ptr<Action> fadeOut(float duration);
std::unique_ptr<Action> animate(std::shared_ptr<const Animation> animation);
std::unique_ptr<Action> callFunc(std::function<void()> function);
std::unique_ptr<Action> hide();
std::unique_ptr<Action> removeSelf();
std::unique_ptr<Action> repeat(std::unique_ptr<Action> action, int times);
std::unique_ptr<Action> repeatForever(std::unique_ptr<Action> action);

template <class... Actions>
std::unique_ptr<Action> sequence(Actions... actions) {
  std::vector<std::unique_ptr<Action>> list;
  (list.push_back(std::move(actions)), ...);
  return std::make_unique<Sequence>(std::move(list));
}

template <class... Actions>
std::unique_ptr<Action> spawn(Actions... actions) {
  std::vector<std::unique_ptr<Action>> list;
  (list.push_back(std::move(actions)), ...);
  return std::make_unique<Spawn>(std::move(list));
}

}  // namespace platform
