#pragma once

#include <limits>
#include <memory>

namespace platform {

class Node;

// Something a node does over time, told on the action's own clock (seconds).
// An action's state at a time is a function of that time: advance() shows it
// and does, in order, whatever falls due by then (an end, a sequence's next
// part, a called function). Between two such events an action only shows
// in-between states, so it needs advancing only when someone looks at its
// node or when nextEventTime() has come.
class Action {
 public:
  // Where an action is in its life: made, running, at its end, or stopped for good.
  enum class State { Idle, Running, Done, Stopped };
  // A next event time meaning "advance me every frame": the action's state depends on the steps it was shown at.
  static constexpr double kEveryFrame = -std::numeric_limits<double>::infinity();
  // A next event time meaning "nothing more will happen unless someone looks".
  static constexpr double kNever = std::numeric_limits<double>::infinity();

  virtual ~Action() = default;

  // Binds the action to its node and (re)starts it at time from the node's current state; a stopped action stays stopped.
  virtual void start(Node& target, double time);
  // Shows the action's state at time (not before the last time shown) and does everything due by then, in order.
  virtual void advance(double time) = 0;
  // The earliest time at which advance() does more than show an in-between state (never later than it does); kNever once done or stopped.
  virtual double nextEventTime() const = 0;
  // True once the action has reached its end.
  bool isDone() const { return state_ == State::Done; }
  // When the action reached its end (once done): where a sequence's next part starts.
  double endTime() const { return endTime_; }

  Node* target() const { return target_; }
  // Marks the action stopped: it will not be advanced again and never completes.
  virtual void stop() { state_ = State::Stopped; }
  bool isStopped() const { return state_ == State::Stopped; }
  bool isRunning() const { return state_ == State::Running; }
  State state() const { return state_; }

 protected:
  // Marks a running action as having reached its end at time.
  void finish(double time);

 private:
  Node* target_ = nullptr;
  State state_ = State::Idle;
  double endTime_ = 0;
};

// An action that takes a fixed time; subclasses show their state at each progress in [0, 1].
class IntervalAction : public Action {
 public:
  explicit IntervalAction(float duration) : duration_(duration) {}

  void start(Node& target, double time) override;
  void advance(double time) override;
  double nextEventTime() const override;
  float duration() const { return duration_; }

 protected:
  // Shows the state at progress (0 at the start, 1 at the end).
  virtual void apply(float progress) = 0;

 private:
  float duration_;
  double startTime_ = 0;
};

// An action that happens at once and takes no time.
class InstantAction : public Action {
 public:
  void start(Node& target, double time) override;
  void advance(double time) override;
  double nextEventTime() const override;

 protected:
  virtual void perform(Node& target) = 0;

 private:
  double startTime_ = 0;
};

}  // namespace platform
