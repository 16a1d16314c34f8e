#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

class Node;

// Runs per-frame updates and one-shot calls of nodes in the running scene.
// Entries added while a frame runs start on the next frame; entries removed
// meanwhile are skipped and swept afterwards, so callbacks may change the
// schedule freely.
class Scheduler {
 public:
  // Calls node.update(dt) every frame from the next one on (once, however often asked).
  void scheduleUpdate(Node& node);
  void unscheduleUpdate(Node& node);
  // Calls callback(elapsed) once, when the node has been running delay seconds from now.
  void scheduleOnce(Node& node, std::function<void(float)> callback, float delay, const std::string& key);
  void unschedule(Node& node, const std::string& key);
  // Calls callback every interval seconds of frame time, whichever scene
  // runs, until unscheduleTimer(key): for services that belong to no node.
  void scheduleTimer(std::function<void()> callback, double interval, const std::string& key);
  void unscheduleTimer(const std::string& key);
  // Drops everything of a node that is going away.
  void forget(Node& node);
  // Advances one frame: node updates in the order they were scheduled, then due calls, then due timers.
  void update(float dt);

 private:
  struct UpdateEntry {
    Node* node;
    bool removed;
  };
  struct OnceEntry {
    Node* node;
    std::string key;
    float delay;
    // Summed in double, so a delay of n frames fires on the n-th.
    double elapsed;
    std::function<void(float)> callback;
    bool removed;
  };

  struct TimerEntry {
    std::string key;
    double interval;
    double elapsed;
    std::function<void()> callback;
    bool removed;
  };
  void runTimers(double dt);

  std::vector<UpdateEntry> updates_;
  std::vector<OnceEntry> calls_;
  std::vector<TimerEntry> timers_;
};

}  // namespace platform
