/*
 * Keeps a tree of nodes in which each parent owns its children in a list sorted by z-order, and
 * that list is also the drawing order. Entering and leaving the running scene spreads from a node
 * to its children, while actions, scheduling and touches are handed to the current stage with the
 * node as their key. Positions, opacities and scales may be out of date until they are asked for,
 * so the geometry code brings them up to date before reading the fields. Drawing, walking and
 * order comparison share one rule: children of negative z, then the node, then the rest.
 */
#include "platform/core/Node.h"

#include <algorithm>
#include <utility>

#include "platform/core/Action.h"
#include "platform/core/NodeDescription.h"
#include "platform/core/Stage.h"
#include "platform/core/TouchDispatcher.h"

namespace platform {

Node::Node() = default;

Node::~Node() {
  // Children go first, while their parent still exists for their own clean-up.
  children_.clear();
  // A node may be destroyed when there is no stage, so this asks for one that may be null instead
  // of using current().
  if (Stage* stage = Stage::currentOrNull()) stage->forgetNode(*this);
}

std::unique_ptr<Node> Node::create() { return makeNode<Node>(); }

// The child must not be null; addChild filters that out. Parent, z-order and place in the list are
// set before onEnter, so code run on entering already finds the node in its tree.
void Node::attachChild(std::unique_ptr<Node> child, int zOrder) {
  Node* raw = child.get();
  raw->parent_ = this;
  raw->zOrder_ = zOrder;
  // upper_bound finds the place behind equal values: adding z 1 to 0, 1, 2 gives 0, 1, new, 2.
  const auto place = std::upper_bound(children_.begin(), children_.end(), zOrder,
                                      [](int z, const std::unique_ptr<Node>& other) { return z < other->zOrder_; });
  children_.insert(place, std::move(child));
  if (running_) raw->onEnter();
}

std::unique_ptr<Node> Node::detachChild(Node* child) {
  const auto found = std::find_if(children_.begin(), children_.end(),
                                  [child](const std::unique_ptr<Node>& owned) { return owned.get() == child; });
  if (found == children_.end()) return nullptr;
  std::unique_ptr<Node> owned = std::move(*found);
  children_.erase(found);
  // The child has left the list by now but still has its parent, so its onExit can reach it.
  if (owned->running_) owned->onExit();
  owned->parent_ = nullptr;
  return owned;
}

void Node::removeFromParent() {
  if (!parent_) return;
  std::unique_ptr<Node> owned = parent_->detachChild(this);
  // The stage holds the node until the frame ends, so a node can remove itself from within one of
  // its own methods.
  Stage::current().releaseAtFrameEnd(std::move(owned));
}

void Node::removeAllChildren() {
  while (!children_.empty()) children_.back()->removeFromParent();
}

std::vector<Node*> Node::children() const {
  std::vector<Node*> result;
  result.reserve(children_.size());
  for (const auto& child : children_) result.push_back(child.get());
  return result;
}

Node* Node::childByName(const std::string& name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
  }
  return nullptr;
}

Node* Node::findByName(const std::string& name) {
  // The node is tested before its children, even those of negative z, so a node wins over a
  // descendant of the same name.
  if (name_ == name) return this;
  for (const auto& child : children_) {
    if (Node* found = child->findByName(name)) return found;
  }
  return nullptr;
}

void Node::setLocalZOrder(int zOrder) {
  if (!parent_) {
    zOrder_ = zOrder;
    return;
  }
  auto& siblings = parent_->children_;
  const auto found = std::find_if(siblings.begin(), siblings.end(),
                                  [this](const std::unique_ptr<Node>& owned) { return owned.get() == this; });
  std::unique_ptr<Node> self = std::move(*found);
  // The moved-from slot is null and must go before the search below, whose comparison dereferences
  // each entry it looks at. The node stays running throughout, with no onExit or onEnter.
  siblings.erase(found);
  zOrder_ = zOrder;
  const auto place = std::upper_bound(siblings.begin(), siblings.end(), zOrder,
                                      [](int z, const std::unique_ptr<Node>& other) { return z < other->zOrder_; });
  siblings.insert(place, std::move(self));
}

Rect Node::boundingBox() const { return nodeToParentTransform().apply(Rect{{0, 0}, contentSize()}); }

Rect Node::worldBoundingBox() const { return nodeToWorldTransform().apply(Rect{{0, 0}, contentSize()}); }

bool Node::isVisibleOnScreen() const {
  for (const Node* node = this; node; node = node->parent_) {
    if (!node->visible_) return false;
  }
  return true;
}

void Node::showActionsNow() const { Stage::current().actions().bringUpToDate(*this); }

Transform Node::nodeToParentTransform() const {
  showActions();
  // Scale about the anchor point, then put the anchor point at the position.
  settleScale();
  const Size size = contentSize();
  const float anchorX = anchor_.x * size.width;
  const float anchorY = anchor_.y * size.height;
  // With width 100, anchor 0.5, scale 2 and position 50, the left edge lands at 50 - 50 * 2 = -50
  // and the right edge at 150, so the anchor point stays at 50.
  return {scaleX_, scaleY_, position_.x - anchorX * scaleX_, position_.y - anchorY * scaleY_};
}

Transform Node::nodeToWorldTransform() const {
  Transform result = nodeToParentTransform();
  // Works outwards from the node: each ancestor's transform applies to the result of those below
  // it.
  for (const Node* node = parent_; node; node = node->parent_) result = node->nodeToParentTransform().after(result);
  return result;
}

Action* Node::runAction(std::unique_ptr<Action> action) {
  return Stage::current().actions().add(*this, std::move(action));
}

void Node::stopAllActions() { Stage::current().actions().removeAllFrom(*this); }

std::size_t Node::runningActionCount() const { return Stage::current().actions().countFor(*this); }

void Node::scheduleUpdate() { Stage::current().scheduler().scheduleUpdate(*this); }

void Node::unscheduleUpdate() { Stage::current().scheduler().unscheduleUpdate(*this); }

void Node::update(float) {}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
  Stage::current().scheduler().scheduleOnce(*this, std::move(callback), delay, key);
}

void Node::unschedule(const std::string& key) { Stage::current().scheduler().unschedule(*this, key); }

TouchListener* Node::addTouchListener(std::unique_ptr<TouchListener> listener) {
  return Stage::current().touches().addListener(*this, std::move(listener));
}

void Node::onEnter() {
  // Set before the children enter, so that a child added meanwhile is entered by attachChild; the
  // check in the loop then keeps it from entering twice.
  running_ = true;
  if (actionEntries_ != 0) Stage::current().actions().resume(*this);
  // Copy first: an onEnter may add children, which then enter by themselves.
  for (Node* child : children()) {
    if (!child->running_) child->onEnter();
  }
}

void Node::onExit() {
  running_ = false;
  if (actionEntries_ != 0) Stage::current().actions().pause(*this);
  for (Node* child : children()) {
    if (child->running_) child->onExit();
  }
}

void Node::visit(Renderer& renderer, const Transform& parentToWorld, std::uint8_t parentOpacity) {
  if (!visible_) return;
  // Must come before opacity_ is read: computing the transform also brings running actions up to
  // date, and they may change the opacity.
  const Transform toWorld = parentToWorld.after(nodeToParentTransform());
  // The product is computed as int and rounded down: 128 under a parent at 128 gives 16384 / 255 =
  // 64.
  const auto shown = static_cast<std::uint8_t>(opacity_ * parentOpacity / 255);
  // This iterator lives across the calls below, so drawing must not add or remove children of this
  // node.
  auto child = children_.begin();
  for (; child != children_.end() && (*child)->zOrder_ < 0; ++child) (*child)->visit(renderer, toWorld, shown);
  draw(renderer, toWorld, shown);
  for (; child != children_.end(); ++child) (*child)->visit(renderer, toWorld, shown);
}

void Node::draw(Renderer&, const Transform&, std::uint8_t) {}

void Node::describe(NodeDescription&) const {}

bool Node::drawsBefore(const Node& other) const {
  const auto depthOf = [](const Node* node) {
    std::size_t depth = 0;
    for (; node->parent_; node = node->parent_) ++depth;
    return depth;
  };
  // Climb from both to their nearest common ancestor, keeping the child of it each came through.
  const Node* mine = this;
  const Node* theirs = &other;
  const Node* myBranch = nullptr;
  const Node* theirBranch = nullptr;
  std::size_t myDepth = depthOf(mine);
  std::size_t theirDepth = depthOf(theirs);
  // exchange returns the node being left, so the branch ends up as the direct child of the node
  // climbed to. A branch stays null if its side never climbs, meaning that node is itself the
  // common ancestor.
  for (; myDepth > theirDepth; --myDepth) myBranch = std::exchange(mine, mine->parent_);
  for (; theirDepth > myDepth; --theirDepth) theirBranch = std::exchange(theirs, theirs->parent_);
  while (mine != theirs) {
    myBranch = std::exchange(mine, mine->parent_);
    theirBranch = std::exchange(theirs, theirs->parent_);
  }
  // Nodes of different trees climb past their roots together, and both pointers end up null.
  if (!mine || this == &other) return false;
  // The ancestor is drawn after its children of negative z and before the rest.
  if (!myBranch) return theirBranch->zOrder_ >= 0;
  if (!theirBranch) return myBranch->zOrder_ < 0;
  // The list is in drawing order, so whichever branch turns up first is drawn first, which also
  // settles equal z-orders.
  for (const auto& child : mine->children_) {
    if (child.get() == myBranch) return true;
    if (child.get() == theirBranch) return false;
  }
  return false;
}

// Follows the order of visit but includes hidden nodes. The visitor must not change the child list
// of a node being walked, as the iterator would become invalid.
void Node::walk(const std::function<void(Node&)>& visitor) {
  auto child = children_.begin();
  for (; child != children_.end() && (*child)->zOrder_ < 0; ++child) (*child)->walk(visitor);
  visitor(*this);
  for (; child != children_.end(); ++child) (*child)->walk(visitor);
}

}  // namespace platform
