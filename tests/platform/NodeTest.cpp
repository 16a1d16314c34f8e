/*
 * Checks the scene tree through small trees built in a running scene: conversion between node and
 * world points, bounding boxes, drawing order, visibility and opacity, and how long nodes live and
 * run. Geometry tests place boxes with place() and compare against numbers worked out by hand.
 * Drawing tests add named sprites, render a frame into a recording renderer and compare the names
 * in the order drawn. The lifetime tests depend on the frame step, since removed nodes are
 * destroyed there and not at the removal.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Sprite.h"
#include "platform/testing/RecordingRenderer.h"
#include "tests/platform/SceneFixture.h"

namespace {

using platform::Node;
using platform::Rect;
using platform::Size;
using platform::Vec2;

// Scaling and anchoring go through float arithmetic, so points are compared with a tolerance of a
// thousandth instead of exactly.
void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

struct Placement {
  Vec2 position;
  Vec2 anchor;
  float scale;
  Size size;
};

void place(Node& node, const Placement& placement) {
  node.setPosition(placement.position);
  node.setAnchorPoint(placement.anchor);
  node.setScale(placement.scale);
  node.setContentSize(placement.size);
}

// A child in a scaled, centre-anchored parent at (160, 240); the parent's
// lower-left corner lands at (60, 190) and its points are doubled.
constexpr Placement kParent{{160, 240}, {0.5f, 0.5f}, 2, {100, 50}};

struct ConversionCase {
  const char* name;
  Placement child;
  Vec2 local;
  Vec2 world;
};
void PrintTo(const ConversionCase& each, std::ostream* out) { *out << each.name; }

class NodeTest : public SceneFixture {};
class Conversion : public NodeTest, public testing::WithParamInterface<ConversionCase> {};

TEST_P(Conversion, MapsThroughScaleAndAnchorBothWays) {
  Node* parent = addBox({}, {});
  place(*parent, kParent);
  Node* child = addBox({}, {}, parent);
  place(*child, GetParam().child);

  expectNear(child->convertToWorldSpace(GetParam().local), GetParam().world);
  expectNear(child->convertToNodeSpace(GetParam().world), GetParam().local);
  // Going to the world and back has to give the same point, also for points outside the 10 or 20
  // unit box of the child.
  for (Vec2 point : {Vec2{0, 0}, Vec2{-7.5f, 3}, Vec2{321, -44}}) {
    expectNear(child->convertToNodeSpace(child->convertToWorldSpace(point)), point);
  }
}

// The far corner differs from the case before it only in the local point: (35, 10) + 3 * (10, 10)
// = (65, 40) in the parent, and (60, 190) + 2 * (65, 40) = (190, 270) in the world.
INSTANTIATE_TEST_SUITE_P(
    Children, Conversion,
    testing::Values(
        // (10, 10) + (4, 6) * 0.5 = (12, 13) in the parent; (60, 190) + 2 * (12, 13) in the world.
        ConversionCase{"ShrunkCornerAnchored", {{10, 10}, {0, 0}, 0.5f, {20, 20}}, {4, 6}, {84, 216}},
        // Centre-anchored and tripled: its corner (0, 0) is at (35, 10) in the parent.
        ConversionCase{"GrownCentreAnchored", {{50, 25}, {0.5f, 0.5f}, 3, {10, 10}}, {0, 0}, {130, 210}},
        ConversionCase{"GrownCentreAnchoredFarCorner", {{50, 25}, {0.5f, 0.5f}, 3, {10, 10}}, {10, 10}, {190, 270}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(NodeTest, BoundingBoxFollowsAnchorAndScale) {
  Node* node = addBox({}, {});
  // The scaled size is 80 by 40, and half of it lies left of and below the position: (100 - 40,
  // 100 - 20) = (60, 80).
  place(*node, {{100, 100}, {0.5f, 0.5f}, 2, {40, 20}});
  EXPECT_EQ(node->boundingBox(), (Rect{{60, 80}, {80, 40}}));
  // Anchored at its lower right corner: the box is 20 by 10, so its left edge is at 100 - 20 = 80
  // and its bottom stays at 100.
  place(*node, {{100, 100}, {1, 0}, 0.5f, {40, 20}});
  EXPECT_EQ(node->boundingBox(), (Rect{{80, 100}, {20, 10}}));

  Node* parent = addBox({}, {});
  place(*parent, kParent);
  Node* child = addBox({}, {}, parent);
  place(*child, {{50, 25}, {0.5f, 0.5f}, 3, {10, 10}});
  // The plain box is in the parent's space and leaves out the parent's scale; the world box
  // doubles it to 60 by 60.
  EXPECT_EQ(child->boundingBox(), (Rect{{35, 10}, {30, 30}}));
  EXPECT_EQ(child->worldBoundingBox(), (Rect{{130, 210}, {60, 60}}));
}

std::vector<std::string> drawnNames(const platform::RecordingRenderer& renderer) {
  std::vector<std::string> names;
  for (const auto& draw : renderer.draws) names.push_back(draw.textureName);
  return names;
}

TEST_F(NodeTest, DrawsByZOrderThenInsertionWithNegativeZBeforeTheParent) {
  Node* parent = scene->addChild(makeSprite("parent"));
  for (const auto& [name, z] : std::vector<std::pair<std::string, int>>{
           {"a", 0}, {"b", 0}, {"c", -1}, {"d", 2}, {"e", -2}, {"f", -1}}) {
    parent->addChild(makeSprite(name), z);
  }
  scene->addChild(makeSprite("next"));

  EXPECT_EQ(drawnNames(app.render()), (std::vector<std::string>{"e", "c", "f", "parent", "a", "b", "d", "next"}));

  // A new z-order puts the node after its equals, as if newly added.
  parent->childByName("a")->setLocalZOrder(2);
  // Now d shares -2 with e and comes after it, although d was added to the parent earlier than
  // this change.
  parent->childByName("d")->setLocalZOrder(-2);
  EXPECT_EQ(drawnNames(app.render()), (std::vector<std::string>{"e", "d", "c", "f", "parent", "b", "a", "next"}));
}

TEST_F(NodeTest, DrawsBeforeAgreesWithTheWalkForEveryPairOfNodes) {
  Node* parent = scene->addChild(makeSprite("parent"));
  for (const auto& [name, z] : std::vector<std::pair<std::string, int>>{{"a", 0}, {"b", 0}, {"c", -1}, {"d", 2}}) {
    parent->addChild(makeSprite(name), z);
  }
  // Children with a negative z here are drawn before c itself, so the order has to be decided
  // between a node and its own ancestor as well as between branches.
  parent->childByName("c")->addChild(makeSprite("c-behind"), -1);
  parent->childByName("c")->addChild(makeSprite("c-front"), 0);
  parent->childByName("b")->addChild(makeSprite("b-child"), 0);
  scene->addChild(makeSprite("next"), -3);
  std::vector<Node*> walked;
  scene->walk([&](Node& node) { walked.push_back(&node); });
  // The scene itself is walked too: one scene, eight sprites under or beside the parent, and the
  // parent.
  ASSERT_EQ(walked.size(), 10u);
  for (std::size_t i = 0; i < walked.size(); ++i) {
    for (std::size_t j = 0; j < walked.size(); ++j) {
      // With i equal to j this also checks that a node does not draw before itself.
      EXPECT_EQ(walked[i]->drawsBefore(*walked[j]), i < j) << "walk places " << i << " and " << j;
    }
  }
  // Nodes without a common root have no order, so the answer is false both ways round.
  const auto elsewhere = makeSprite("elsewhere");
  EXPECT_FALSE(elsewhere->drawsBefore(*parent));
  EXPECT_FALSE(parent->drawsBefore(*elsewhere));
}

TEST_F(NodeTest, HiddenSubtreeIsNotDrawnAndOpacityMultipliesDownTheTree) {
  Node* parent = scene->addChild(makeSprite("parent"));
  parent->setOpacity(128);
  Node* child = parent->addChild(makeSprite("child"));
  child->setOpacity(128);
  Node* hidden = scene->addChild(makeSprite("hidden"));
  hidden->addChild(makeSprite("under hidden"));
  hidden->setVisible(false);

  const auto drawn = app.render();
  ASSERT_EQ(drawnNames(drawn), (std::vector<std::string>{"parent", "child"}));
  EXPECT_EQ(drawn.draws[0].tint.a, 128);
  // The child's own 128 is scaled by its parent's: 128 * 128 / 255 is about 64.
  EXPECT_EQ(drawn.draws[1].tint.a, 64);
}

TEST_F(NodeTest, RemovedNodesLeaveAtOnceAndAreDestroyedAtTheEndOfTheFrame) {
  bool firstGone = false;
  bool secondGone = false;
  Node* holder = addBox({}, {});
  Node* first = holder->addChild(std::make_unique<Probe>(firstGone));
  holder->addChild(std::make_unique<Probe>(secondGone));

  // The removed node is still read through its raw pointer below, which works because it is
  // destroyed at the frame step and not here.
  first->removeFromParent();
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_FALSE(first->isRunning());
  EXPECT_EQ(holder->childCount(), 1u);
  holder->removeAllChildren();
  EXPECT_EQ(holder->childCount(), 0u);
  EXPECT_FALSE(firstGone || secondGone);

  app.step();
  EXPECT_TRUE(firstGone && secondGone);
}

TEST_F(NodeTest, SubtreeRunsWhileInTheRunningScene) {
  auto branch = Node::create();
  Node* leaf = branch->addChild(Node::create());
  EXPECT_FALSE(leaf->isRunning());
  // Adding the branch starts the nodes already in it, not just its top one.
  Node* added = scene->addChild(std::move(branch));
  EXPECT_TRUE(leaf->isRunning());
  Node* late = added->addChild(Node::create());
  EXPECT_TRUE(late->isRunning());
  // The leaf and the late node go with the branch, and their pointers stay valid until the next
  // frame step.
  added->removeFromParent();
  EXPECT_FALSE(leaf->isRunning());
  EXPECT_FALSE(late->isRunning());
}

}  // namespace
