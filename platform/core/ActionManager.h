#pragma once

#include <memory>
#include <vector>

namespace platform {

class Action;
class Node;

// Steps the actions of nodes in the running scene once a frame. Actions
// started during a frame are first stepped on the next one; stopped and
// finished actions are dropped after the frame's walk, never during it.
class ActionManager {
 public:
  // Starts an action on a node and keeps it until it is done or stopped; returns it.
  Action* add(Node& target, std::unique_ptr<Action> action);
  // Stops every action of a node.
  void removeAllFrom(Node& target);
  // Actions of a node that are neither done nor stopped.
  std::size_t countFor(const Node& target) const;
  // Actions of every node that are neither done nor stopped.
  std::size_t count() const;
  // Drops the actions of a node that is going away.
  void forget(Node& target);
  // Steps every action by dt.
  void update(float dt);

 private:
  struct Entry {
    Node* target;
    std::unique_ptr<Action> action;
  };
  std::vector<Entry> entries_;
};

}  // namespace platform
