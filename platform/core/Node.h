#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"

namespace platform {

class Action;
class Renderer;
class TouchListener;
struct NodeDescription;

// An element of the scene tree. The tree owns its children; everyone else
// keeps plain pointers. A node's position is where its anchor point lies in
// its parent's space; nodes scale but never rotate.
class Node {
 public:
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // A new empty node, or null when initialisation fails.
  static std::unique_ptr<Node> create();
  // Prepares the node; subclasses extend it and return false on failure.
  virtual bool init() { return true; }

  // ----- Tree -----
  // Adds a child (null is ignored and returns null); among equal z-orders later children draw on top.
  template <class T>
  T* addChild(std::unique_ptr<T> child, int zOrder = 0) {
    T* raw = child.get();
    if (raw) attachChild(std::unique_ptr<Node>(std::move(child)), zOrder);
    return raw;
  }
  template <class T>
  T* addChild(std::unique_ptr<T> child, int zOrder, const std::string& name) {
    if (child) child->setName(name);
    return addChild(std::move(child), zOrder);
  }
  // Detaches this node from its parent; it is destroyed at the end of the frame.
  void removeFromParent();
  // Detaches every child; they are destroyed at the end of the frame.
  void removeAllChildren();
  Node* parent() const { return parent_; }
  // Children in drawing order.
  std::vector<Node*> children() const;
  std::size_t childCount() const { return children_.size(); }
  // The first direct child with that name, or null.
  Node* childByName(const std::string& name) const;
  // The first node with that name in this subtree (depth first, drawing order), or null.
  Node* findByName(const std::string& name);
  // Changes the z-order; the node goes after its equals, as if newly added.
  void setLocalZOrder(int zOrder);
  int localZOrder() const { return zOrder_; }
  // Whether this node is drawn before other (see walk); false for the node itself or a node of another tree.
  bool drawsBefore(const Node& other) const;

  // ----- Geometry -----
  void setPosition(Vec2 position) {
    showActions();
    position_ = position;
  }
  void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
  Vec2 position() const {
    showActions();
    return position_;
  }
  // The anchor as a fraction of the content size: (0, 0) lower-left, (0.5, 0.5) centre.
  void setAnchorPoint(Vec2 anchor) { anchor_ = anchor; }
  Vec2 anchorPoint() const { return anchor_; }
  virtual void setContentSize(Size size) {
    showActions();
    contentSize_ = size;
  }
  // The node's size in its own space; a subclass may measure it only when asked.
  virtual Size contentSize() const {
    showActions();
    return contentSize_;
  }
  // Sets both scales, replacing a deferred scale.
  void setScale(float scale) {
    scalePending_ = false;
    scaleX_ = scaleY_ = scale;
  }
  void setScaleX(float scale) {
    settleScale();
    scaleX_ = scale;
  }
  void setScaleY(float scale) {
    settleScale();
    scaleY_ = scale;
  }
  float scaleX() const {
    settleScale();
    return scaleX_;
  }
  float scaleY() const {
    settleScale();
    return scaleY_;
  }
  // The node's box in its parent's space.
  Rect boundingBox() const;

  // ----- Appearance -----
  void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }
  // True when this node and all its ancestors are visible.
  bool isVisibleOnScreen() const;
  void setOpacity(std::uint8_t opacity) {
    showActions();
    opacity_ = opacity;
  }
  std::uint8_t opacity() const {
    showActions();
    return opacity_;
  }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& name() const { return name_; }

  // ----- Coordinates -----
  // Maps this node's space to its parent's.
  Transform nodeToParentTransform() const;
  // Maps this node's space to the world (the scene's space, design points).
  Transform nodeToWorldTransform() const;
  Transform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
  Vec2 convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }
  Vec2 convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }
  // The node's box in world space.
  Rect worldBoundingBox() const;

  // ----- Actions -----
  // Starts an action on this node (it runs while the node is in the running scene); returns it.
  Action* runAction(std::unique_ptr<Action> action);
  // Stops every action of this node; none of them completes.
  void stopAllActions();
  // Actions started and not yet done or stopped.
  std::size_t runningActionCount() const;

  // ----- Scheduling -----
  // Calls update(dt) on every frame while the node is in the running scene.
  void scheduleUpdate();
  void unscheduleUpdate();
  // Called once a frame after scheduleUpdate, with the frame time in seconds.
  virtual void update(float dt);
  // Calls callback once, delay seconds from now (with the time elapsed); the key replaces an earlier call of the same key.
  void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
  void unschedule(const std::string& key);

  // ----- Touch -----
  // Registers a touch listener whose priority follows this node's place in the drawing order.
  TouchListener* addTouchListener(std::unique_ptr<TouchListener> listener);

  // ----- Stage life -----
  // Called when the node joins the running scene, and when it leaves it.
  virtual void onEnter();
  virtual void onExit();
  bool isRunning() const { return running_; }

  // ----- Drawing and inspection -----
  // Draws this subtree: children with negative z first, then the node, then the rest.
  virtual void visit(Renderer& renderer, const Transform& parentToWorld, std::uint8_t parentOpacity);
  // The node's class name for scene dumps and debugging.
  virtual const char* className() const { return "Node"; }
  // Adds what a subclass shows (text, frame, enabled state) to a description.
  virtual void describe(NodeDescription& description) const;
  // Walks this subtree in drawing order, calling visitor on each node.
  void walk(const std::function<void(Node&)>& visitor);

 protected:
  // Draws the node itself with its world transform and effective opacity.
  virtual void draw(Renderer& renderer, const Transform& nodeToWorld, std::uint8_t opacity);

 protected:
  // Takes ownership of a child; containers that hold their children elsewhere override it.
  virtual void attachChild(std::unique_ptr<Node> child, int zOrder);
  // Brings what running actions show of this node (position, opacity, a
  // sprite's frame) up to the stage's time: those move only when looked at.
  void showActions() const {
    if (actionEntries_ != 0) showActionsNow();
  }

  // Leaves the scale to deferredScale(), taken when the scale is next read or
  // the node drawn: a scale that costs a measurement is made once, however
  // often what it follows changes in between. A setScale replaces it.
  void deferScale() { scalePending_ = true; }
  // The scale, both ways, that a deferred scale settles at (see deferScale).
  virtual float deferredScale() const { return 1; }

 private:
  friend class ActionManager;
  void showActionsNow() const;

  std::unique_ptr<Node> detachChild(Node* child);
  // Takes a deferred scale now; the scale is a cached result, so reading it may make it.
  void settleScale() const {
    if (!scalePending_) return;
    scalePending_ = false;
    scaleX_ = scaleY_ = deferredScale();
  }

  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::string name_;
  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  mutable float scaleX_ = 1;
  mutable float scaleY_ = 1;
  mutable bool scalePending_ = false;
  int zOrder_ = 0;
  std::uint8_t opacity_ = 255;
  bool visible_ = true;
  bool running_ = false;
  // Kept by the action manager: how many actions run on the node, the first of them, and the frame they were last shown in.
  std::uint32_t actionEntries_ = 0;
  std::uint32_t firstAction_ = std::numeric_limits<std::uint32_t>::max();
  mutable std::uint64_t actionsShownFrame_ = 0;
};

// Makes a node of type T, runs its initialisation with the given arguments,
// and hands it over, or returns null when initialisation fails.
template <class T, class... Args>
std::unique_ptr<T> makeNode(Args&&... args) {
  auto node = std::make_unique<T>();
  if (!node->init(std::forward<Args>(args)...)) return nullptr;
  return node;
}

}  // namespace platform
