#pragma once

#include <memory>

namespace platform {

class Node;

// Something a node does over time. step() clamps the action's progress at
// its end and hands back the part of dt it did not need, so a sequence can
// give that time to its next action within the same frame.
class Action {
 public:
  // Where an action is in its life: made, running, at its end, or stopped for good.
  enum class State { Idle, Running, Done, Stopped };

  virtual ~Action() = default;

  // Binds the action to its node and (re)starts it from the node's current state; a stopped action stays stopped.
  virtual void start(Node& target);
  // Advances by dt seconds; returns the time left over once the action is done, else 0.
  virtual float step(float dt) = 0;
  // True once the action has reached its end; actions made of others tell it from their parts.
  virtual bool isDone() const { return state_ == State::Done; }

  Node* target() const { return target_; }
  // Marks the action stopped: it will not be stepped again and never completes.
  virtual void stop() { state_ = State::Stopped; }
  bool isStopped() const { return state_ == State::Stopped; }
  State state() const { return state_; }

 protected:
  // Marks a running action as having reached its end.
  void finish() {
    if (state_ == State::Running) state_ = State::Done;
  }

 private:
  Node* target_ = nullptr;
  State state_ = State::Idle;
};

// An action that takes a fixed time; subclasses show their state at each progress in [0, 1].
class IntervalAction : public Action {
 public:
  explicit IntervalAction(float duration) : duration_(duration) {}

  void start(Node& target) override;
  float step(float dt) override;
  float duration() const { return duration_; }

 protected:
  // Shows the state at progress (0 at the start, 1 at the end).
  virtual void apply(float progress) = 0;

 private:
  float duration_;
  // Summed in double so that long actions do not drift from their frames.
  double elapsed_ = 0;
};

// An action that happens at once and takes no time.
class InstantAction : public Action {
 public:
  float step(float dt) override;

 protected:
  virtual void perform(Node& target) = 0;
};

}  // namespace platform
