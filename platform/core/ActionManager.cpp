#include "platform/core/ActionManager.h"

#include <algorithm>

#include "platform/core/Action.h"
#include "platform/core/Node.h"

namespace platform {

ActionManager::~ActionManager() = default;

bool ActionManager::isLive(const Entry& entry) { return !entry.retired && entry.action->isRunning(); }

template <class Visit>
void ActionManager::forEachOf(const Node& target, Visit visit) {
  // The next one is read first: visit may end the action it is given (never another).
  for (std::uint32_t slot = target.firstAction_; slot != kNoEntry;) {
    Entry& entry = entries_[slot];
    const std::uint32_t next = entry.nextOfNode;
    if (isLive(entry)) visit(slot, entry);
    slot = next;
  }
}

Action* ActionManager::add(Node& target, std::unique_ptr<Action> action) {
  if (!action) return nullptr;
  Action* raw = action.get();
  std::uint32_t slot = 0;
  if (freeSlots_.empty()) {
    slot = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  Entry& entry = entries_[slot];
  entry.target = &target;
  entry.action = std::move(action);
  entry.order = nextOrder_++;
  entry.shownAt = now_;
  raw->start(target, now_);
  if (!raw->isRunning()) {
    // Done as it started (an empty sequence), or stopped before it was added.
    entry.retired = true;
    dead_.push_back(slot);
    return raw;
  }
  ++live_;
  ++target.actionEntries_;
  std::uint32_t* link = &target.firstAction_;
  while (*link != kNoEntry) link = &entries_[*link].nextOfNode;
  *link = slot;
  if (!target.isRunning()) {
    entry.paused = true;
    return raw;
  }
  // Two actions on one node may both move it, each adding what the other
  // did since its own last step: both are then stepped every frame.
  if (target.actionEntries_ > 1) {
    forEachOf(target, [this](std::uint32_t each, Entry& other) {
      if (!other.paused && !other.advancing && !other.pending) schedule(each);
    });
  } else {
    schedule(slot);
  }
  return raw;
}

void ActionManager::schedule(std::uint32_t slot) {
  Entry& entry = entries_[slot];
  ++entry.generation;
  double next = entry.action->nextEventTime();
  if (entry.target->actionEntries_ > 1) next = Action::kEveryFrame;
  if (next == Action::kNever) return;
  due_.push({next + entry.offset, slot, entry.generation});
}

void ActionManager::removeAllFrom(Node& target) {
  bringUpToDate(target);
  forEachOf(target, [this](std::uint32_t slot, Entry& entry) {
    entry.action->stop();
    retire(slot);
  });
}

std::size_t ActionManager::countFor(const Node& target) const { return target.actionEntries_; }

void ActionManager::forget(Node& target) {
  forEachOf(target, [this](std::uint32_t slot, Entry& entry) {
    entry.action->stop();
    retire(slot);
  });
}

void ActionManager::retire(std::uint32_t slot) {
  Entry& entry = entries_[slot];
  if (entry.retired) return;
  entry.retired = true;
  dead_.push_back(slot);
  --live_;
  Node& target = *entry.target;
  --target.actionEntries_;
  std::uint32_t* link = &target.firstAction_;
  while (*link != slot) link = &entries_[*link].nextOfNode;
  *link = entry.nextOfNode;
  entry.target = nullptr;
  if (target.actionEntries_ == 1) {
    // Alone again (a ball's step that started the next one from its last call): no longer stepped every frame.
    Entry& other = entries_[target.firstAction_];
    if (!other.paused && !other.pending && !other.advancing) schedule(target.firstAction_);
  }
}

void ActionManager::advance(Entry& entry, double time) {
  entry.shownAt = time - entry.offset;
  entry.advancing = true;
  entry.action->advance(entry.shownAt);
  entry.advancing = false;
}

void ActionManager::show(Entry& entry, double time) {
  // Shown at or after that time already (it started or came back since): nothing to show.
  if (time - entry.offset <= entry.shownAt) return;
  advance(entry, time);
}

void ActionManager::bringUpToDate(const Node& target) {
  if (target.actionEntries_ == 0 || target.actionsShownFrame_ == frame_) return;
  // Marked first: what the actions set on the node asks for it again.
  target.actionsShownFrame_ = frame_;
  forEachOf(target, [this](std::uint32_t slot, Entry& entry) {
    if (entry.paused || entry.advancing) return;
    show(entry, entry.pending ? previous_ : now_);
    if (!isLive(entry)) retire(slot);
  });
}

void ActionManager::bringAllUpToDate() {
  // Indexed: showing a node only moves it, so no slot comes or goes meanwhile.
  for (std::size_t slot = 0; slot < entries_.size(); ++slot) {
    const Entry& entry = entries_[slot];
    if (!entry.retired && entry.target) bringUpToDate(*entry.target);
  }
}

void ActionManager::pause(const Node& target) {
  bringUpToDate(target);
  forEachOf(target, [](std::uint32_t, Entry& entry) {
    if (entry.paused) return;
    entry.paused = true;
    entry.pending = false;
    ++entry.generation;
  });
}

void ActionManager::resume(const Node& target) {
  forEachOf(target, [this](std::uint32_t slot, Entry& entry) {
    if (!entry.paused) return;
    entry.paused = false;
    entry.offset = now_ - entry.shownAt;
    if (!entry.advancing) schedule(slot);
  });
}

void ActionManager::update(float dt) {
  previous_ = now_;
  now_ += dt;
  ++frame_;
  batch_.clear();
  while (!due_.empty() && due_.top().time <= now_) {
    const DueTime due = due_.top();
    due_.pop();
    Entry& entry = entries_[due.slot];
    if (entry.generation != due.generation || entry.paused || entry.retired) continue;
    if (!entry.action->isRunning()) {
      // Stopped through the handle runAction gave back.
      retire(due.slot);
      continue;
    }
    entry.pending = true;
    batch_.emplace_back(entry.order, due.slot);
  }
  std::sort(batch_.begin(), batch_.end());
  // Indexed: a called function may start actions, but those wait for the next frame.
  for (std::size_t i = 0; i < batch_.size(); ++i) {
    const std::uint32_t slot = batch_[i].second;
    Entry& entry = entries_[slot];
    if (!entry.pending) continue;
    entry.pending = false;
    if (entry.paused || !isLive(entry)) continue;
    advance(entry, now_);
    if (!isLive(entry)) {
      retire(slot);
    } else if (!entry.paused) {
      schedule(slot);
    }
  }
  sweep();
}

void ActionManager::sweep() {
  while (!dead_.empty()) {
    std::vector<std::uint32_t> dead;
    dead.swap(dead_);
    for (const std::uint32_t slot : dead) {
      Entry& entry = entries_[slot];
      std::unique_ptr<Action> gone = std::move(entry.action);
      // The generation goes on, so the queue's old calls never match the slot's next entry.
      const std::uint32_t generation = entry.generation + 1;
      entry = Entry{};
      entry.generation = generation;
      freeSlots_.push_back(slot);
      // Last: its functions may hold nodes, whose actions then end too.
      gone.reset();
    }
  }
}

}  // namespace platform
