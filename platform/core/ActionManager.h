#pragma once

#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <queue>
#include <vector>

namespace platform {

class Action;
class Node;

// Runs the actions of nodes in the running scene on the stage's clock. A
// frame does only what falls due in it (an end, a sequence's next part, a
// called function), in the order the actions were started; in between, an
// action's node is shown as it stands at a time when someone looks at it
// (a drawn frame, a touch's hit test, code reading the node), so a frame
// nobody draws costs next to nothing however many nodes move, and a node
// reads the same whether frames are drawn or not. Actions started during a
// frame first move on the next one; a node's actions wait while it is off
// the running scene.
class ActionManager {
 public:
  ActionManager() = default;
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  // Starts an action on a node and keeps it until it is done or stopped; returns it.
  Action* add(Node& target, std::unique_ptr<Action> action);
  // Stops every action of a node, leaving the node as it is shown now.
  void removeAllFrom(Node& target);
  // Actions of a node that are neither done nor stopped.
  std::size_t countFor(const Node& target) const;
  // Actions of every node that are neither done nor stopped.
  std::size_t count() const { return live_; }
  // Drops the actions of a node that is going away.
  void forget(Node& target);
  // Moves the clock on by dt and does what falls due by then.
  void update(float dt);

  // Shows a node as its actions have it now; cheap when it already is.
  void bringUpToDate(const Node& target);
  // Shows every node that actions move as they have it now (before a frame is drawn).
  void bringAllUpToDate();
  // A node left the running scene: its actions stand still from now on.
  void pause(const Node& target);
  // A node joined the running scene: its actions go on from where they stood.
  void resume(const Node& target);

 private:
  static constexpr std::uint32_t kNoEntry = std::numeric_limits<std::uint32_t>::max();

  struct Entry {
    Node* target = nullptr;
    std::unique_ptr<Action> action;
    // When it was started: due actions are done in this order within a frame.
    std::uint64_t order = 0;
    // The action's clock is the stage's clock less this (the time its node spent off the scene).
    double offset = 0;
    // The action's time last shown.
    double shownAt = 0;
    // Told apart from earlier calls in the queue of due times.
    std::uint32_t generation = 0;
    // The next action of the same node, in the order they were started.
    std::uint32_t nextOfNode = kNoEntry;
    bool paused = false;
    // Falls due in the frame being run and has not been done yet: its node is shown as at the frame before.
    bool pending = false;
    bool advancing = false;
    // Done or stopped, and no longer among its node's actions.
    bool retired = false;
  };
  struct DueTime {
    double time;
    std::uint32_t slot;
    std::uint32_t generation;
    bool operator>(const DueTime& other) const { return time > other.time; }
  };

  static bool isLive(const Entry& entry);
  void schedule(std::uint32_t slot);
  // Shows an entry at a stage time, doing nothing it was not due to do.
  void show(Entry& entry, double time);
  void advance(Entry& entry, double time);
  // Drops a done or stopped entry from its node's actions; its slot is freed when the frame ends.
  void retire(std::uint32_t slot);
  // Calls visit(slot, entry) with every live action of a node, in the order they were started.
  template <class Visit>
  void forEachOf(const Node& target, Visit visit);
  void sweep();

  // Slots of entries; a deque, so an entry stays put while a called function starts others.
  std::deque<Entry> entries_;
  std::vector<std::uint32_t> freeSlots_;
  std::priority_queue<DueTime, std::vector<DueTime>, std::greater<>> due_;
  std::vector<std::uint32_t> dead_;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> batch_;
  double now_ = 0;
  double previous_ = 0;
  std::uint64_t nextOrder_ = 0;
  // Moves on every frame: a node shown in this frame needs no second look.
  std::uint64_t frame_ = 1;
  std::size_t live_ = 0;
};

}  // namespace platform
