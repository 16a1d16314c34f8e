/*
 * Plays each case three times in a fresh app, with different numbers of looks, and compares the
 * traces as text. A case builds nodes and starts actions; its callbacks write notes with the game
 * time and, mostly, a node's state. Reading a node is what counts as a look, so the play without
 * looks reads nodes only in callbacks and at the end. The last test pins down the order of two
 * calls that fall in one frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Actions.h"
#include "platform/core/Animation.h"
#include "platform/core/Scene.h"
#include "platform/core/Sprite.h"
#include "platform/testing/TestApp.h"
#include "tests/support/TestSupport.h"

// Actions move nodes only when someone looks at them. These tests play the
// same scene while looking at it every frame (as a window draws it), now and
// then, or never until the end, and ask for the same calls at the same times
// and the same nodes, to the last bit.

namespace {

using namespace platform;  // the action shorthands read best unqualified

// Frames of uneven lengths, some empty, so ends fall inside frames and on their edges.
constexpr float kFrames[] = {1.0f / 60, 1.0f / 60, 1.0f / 30, 0.1f, 0.0f, 1.0f / 60, 0.05f, 1.0f / 45, 0.25f};
// The nine lengths add up to about 0.506 seconds, so 420 frames play about 23.4 seconds. That is
// well past the 3.3 seconds of the longest action that ends by itself.
constexpr int kFrameCount = 420;

// Notes what happens with the stage's time, and how nodes stand then, in full precision.
class Trace {
 public:
  // Each line is the time, a space, the words, a space and the state. The tests rely on this
  // layout: they take the first word as the time and search for " look " and " end ".
  void note(const std::string& what, const Node* node = nullptr) {
    std::ostringstream line;
    // Hexadecimal floats lose no digits, so two equal lines mean equal values to the last bit.
    line << std::hexfloat << Stage::current().gameTime() << ' ' << what;
    if (node) line << ' ' << stateOf(*node);
    lines.push_back(line.str());
  }

  // Reads everything an action can change here: position, opacity, visibility and the sprite's
  // frame. The count of running actions is included, so an action that ends too late shows even
  // when the node stands right.
  static std::string stateOf(const Node& node) {
    std::ostringstream state;
    state << std::hexfloat << node.name() << " at " << node.position().x << ',' << node.position().y << " opacity "
          << int{node.opacity()} << (node.isVisible() ? " shown" : " hidden") << " actions "
          << node.runningActionCount();
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) state << " frame " << sprite->frameName();
    return state.str();
  }

  std::vector<std::string> lines;
};

// The parent takes ownership; the returned pointer is only good while the node stays in the tree.
Node* addNode(Node& parent, const std::string& name, Vec2 position) {
  auto node = Node::create();
  node->setName(name);
  node->setPosition(position);
  return parent.addChild(std::move(node));
}

std::shared_ptr<const Animation> threeFrames(float delay) {
  auto animation = std::make_shared<Animation>();
  animation->delayPerFrame = delay;
  for (const char* name : {"f0", "f1", "f2"}) {
    // Each frame gets a texture with its own name, so that frames can be told apart in a trace.
    animation->frames.push_back(SpriteFrame::wholeTexture(std::make_shared<Texture>(name, 8, 8)));
  }
  return animation;
}

// A wandering step as the pool's balls take it: a move, a pause that depends
// on how many steps came before, then the next step from a called function.
void wander(Node* node, Trace& trace, int& steps) {
  // The remainders give scattered but repeatable targets. With steps at 3 the target is {10, 70},
  // from 111 % 101 and 159 % 89, and the pause is 2.1 seconds, from 21 % 30 divided by 10.
  const Vec2 target{static_cast<float>(37 * steps % 101), static_cast<float>(53 * steps % 89)};
  const float pause = static_cast<float>(steps * 7 % 30) / 10;
  // Counted up before the action starts, so the next call takes the next target. Nodes that share
  // the counter depend on the order of their calls: if two calls swapped places, both nodes would
  // walk to other targets.
  ++steps;
  // The callback keeps references to the trace and the counter, so both must live as long as
  // frames are played.
  node->runAction(sequence(moveTo(1.7f, target), delayTime(pause), callFunc([node, &trace, &steps] {
                             trace.note("step", node);
                             wander(node, trace, steps);
                           })));
}

struct ActionCase {
  // Serves as the test's name and as the key for caseNamed.
  std::string name;
  // Builds the case's nodes under the scene and starts their actions.
  std::function<void(Scene&, Trace&)> build;
};

void PrintTo(const ActionCase& actionCase, std::ostream* out) { *out << actionCase.name; }

const std::vector<ActionCase>& actionCases() {
  // Static, because the case functions use it long after this function has returned.
  static int wanderSteps = 0;
  static const std::vector<ActionCase> cases{
      {"move to a point then call",
       [](Scene& scene, Trace& trace) {
         Node* node = addNode(scene, "mover", {10, 20});
         node->runAction(sequence(moveTo(1.3f, {200.5f, 77.25f}), callFunc([node, &trace] { trace.note("arrived", node); }),
                                  moveTo(0.9f, {3, 4})));
       }},
      {"relative moves one after another",
       [](Scene& scene, Trace& trace) {
         Node* node = addNode(scene, "path", {100, 200});
         // Each move starts where the last one ended, so the node goes from {100, 200} to {173,
         // 130}. Any time a frame has left over at a seam must pass to the next move.
         node->runAction(sequence(moveBy(0.8f, {0, -10}), moveBy(1.0f, {73, 0}), moveBy(0.5f, {0, -60}),
                                  callFunc([node, &trace] { trace.note("in the pool", node); })));
       }},
      {"a wait then hiding",
       [](Scene& scene, Trace&) {
         // No callback reads this node, so in the play without looks its state is first read at
         // the end.
         addNode(scene, "hidden", {5, 5})->runAction(sequence(delayTime(0.7f), hide()));
       }},
      {"fading out",
       [](Scene& scene, Trace&) {
         Node* node = addNode(scene, "fading", {5, 5});
         // Starts below full opacity, so the fade has to begin from the value the node holds.
         node->setOpacity(200);
         node->runAction(fadeOut(3.3f));
       }},
      {"a frame animation repeated for ever",
       [](Scene& scene, Trace&) {
         auto sprite = Sprite::create();
         sprite->setName("flipbook");
         // A round takes 0.39 seconds, and the action is still running when the play ends.
         scene.addChild(std::move(sprite))->runAction(repeatForever(animate(threeFrames(0.13f))));
       }},
      {"a spawn of a rise and a fade, then removal",
       [](Scene& scene, Trace& trace) {
         Node* label = addNode(scene, "plus one", {50, 60});
         // The callback comes before the removal, while the label is still in the scene.
         // Afterwards the scene has no child left, so the trace ends without a line for it.
         label->runAction(sequence(spawn(moveBy(0.5f, {0, 10}), fadeOut(0.5f)),
                                   callFunc([label, &trace] { trace.note("faded", label); }), removeSelf()));
       }},
      {"a spawn of two relative moves",
       [](Scene& scene, Trace&) {
         // The shorter move ends after 1.1 seconds and the longer runs on alone. Together they
         // shift the node by {9.6, -3.6}, and the rounding on the way must be the same in every
         // play.
         addNode(scene, "diagonal", {1, 2})
             ->runAction(spawn(moveBy(1.1f, {13.3f, 4.1f}), moveBy(2.9f, {-3.7f, -7.7f})));
       }},
      {"two relative moves started apart on one node",
       [](Scene& scene, Trace& trace) {
         Node* node = addNode(scene, "drifting", {1, 2});
         node->runAction(moveBy(2.9f, {-3.7f, -7.7f}));
         node->runAction(sequence(delayTime(0.3f), callFunc([node, &trace] {
                                    trace.note("second move", node);
                                    // Starts an action from inside a callback. The two moves then
                                    // overlap until the shorter one ends, so the steps of both
                                    // have to be added in the same order whoever looks.
                                    node->runAction(moveBy(1.1f, {13.3f, 4.1f}));
                                  })));
       }},
      {"a move and a call repeated",
       [](Scene& scene, Trace& trace) {
         Node* node = addNode(scene, "repeated", {0, 0});
         // Five rounds of 10 points end at x = 50. The longest frame lasts as long as a round, so
         // rounds can end inside a frame.
         node->runAction(repeat(sequence(moveBy(0.25f, {10, 0}), callFunc([node, &trace] { trace.note("round", node); })), 5));
       }},
      {"wandering that starts its own next step",
       [](Scene& scene, Trace& trace) {
         // Each play builds the case again, so the counter has to start over; otherwise the second
         // play would get other targets than the first.
         wanderSteps = 0;
         wander(addNode(scene, "ball a", {20, 20}), trace, wanderSteps);
         wander(addNode(scene, "ball b", {60, 20}), trace, wanderSteps);
       }},
      {"two actions on one node at once",
       [](Scene& scene, Trace& trace) {
         Node* node = addNode(scene, "pulled", {30, 30});
         node->runAction(moveBy(2.9f, {40.3f, 7.1f}));
         // From 0.5 to 2 seconds a move to a fixed point runs against the relative move on the
         // same node, so the result depends on the order in which the two are applied in each
         // frame.
         node->runAction(sequence(delayTime(0.5f), moveTo(1.5f, {0.7f, 90.3f}), callFunc([node, &trace] {
                                    trace.note("second ends", node);
                                    // A move without duration, started while the longer move still
                                    // has time to run.
                                    node->runAction(moveBy(0, {-5, -5}));
                                  })));
       }},
      {"a call that reads a node about to end in the same frame",
       [](Scene& scene, Trace& trace) {
         Node* reader = addNode(scene, "reader", {0, 0});
         Node* read = addNode(scene, "read", {0, 0});
         // Both nodes are due after one second, so both calls fall in one frame. The reader's
         // action was started first.
         reader->runAction(sequence(delayTime(1.0f), callFunc([read, &trace] { trace.note("reads", read); })));
         read->runAction(sequence(moveTo(1.0f, {100, 100}), callFunc([read, &trace] { trace.note("ends", read); })));
       }},
      {"a call that stops another node midway",
       [](Scene& scene, Trace& trace) {
         Node* stopper = addNode(scene, "stopper", {0, 0});
         Node* moving = addNode(scene, "stopped", {0, 0});
         moving->runAction(sequence(moveTo(3.0f, {90, 45}), callFunc([&trace] { trace.note("never called"); })));
         stopper->runAction(sequence(delayTime(1.37f), callFunc([moving, &trace] {
                                       // The move is midway when it is stopped, so the node has to
                                       // stand where the frames so far have brought it, even if
                                       // nobody has read it until now.
                                       moving->stopAllActions();
                                       trace.note("stopped", moving);
                                     })));
       }},
      {"a call that puts a moving node elsewhere",
       [](Scene& scene, Trace& trace) {
         Node* pusher = addNode(scene, "pusher", {0, 0});
         Node* moving = addNode(scene, "pushed", {0, 0});
         moving->runAction(moveBy(3.0f, {90, 45}));
         pusher->runAction(sequence(delayTime(1.1f), callFunc([moving, &trace] {
                                      // Falls inside the 3 second move. Movement from before this
                                      // call that was worked out only afterwards would push the
                                      // node off {5, 100}.
                                      moving->setPosition({5, 100});
                                      trace.note("pushed", moving);
                                    })));
       }},
      {"a call that takes a moving node off the scene",
       [](Scene& scene, Trace& trace) {
         Node* remover = addNode(scene, "remover", {0, 0});
         Node* moving = addNode(scene, "taken off", {0, 0});
         moving->runAction(moveTo(3.0f, {90, 45}));
         remover->runAction(sequence(delayTime(1.23f), callFunc([moving, &trace] {
                                       moving->removeFromParent();
                                       // The node has left the tree but can still be read inside
                                       // this callback.
                                       trace.note("taken off", moving);
                                     })));
       }},
      {"a node that joins the scene midway",
       [](Scene& scene, Trace& trace) {
         auto loose = Node::create();
         loose->setName("late");
         // The action is started while the node is on no scene, long before the node joins.
         loose->runAction(sequence(moveTo(1.0f, {50, 0}), callFunc([&trace] { trace.note("late one arrived"); })));
         Node* host = addNode(scene, "host", {0, 0});
         // A std::function must be copyable and a unique_ptr is not, so the loose node travels in
         // a shared holder. The holder is emptied when the node joins, so the callback can only do
         // its work once.
         auto held = std::make_shared<std::unique_ptr<Node>>(std::move(loose));
         host->runAction(sequence(delayTime(0.9f), callFunc([host, held, &trace] {
                                    Node* late = host->addChild(std::move(*held));
                                    trace.note("joined", late);
                                  })));
       }},
  };
  return cases;
}

// How often the scene is looked at while it plays.
enum class Looks { EveryFrame, Sometimes, Never };

// Plays a case and gives what it noted: its calls, what the looks saw and the nodes at the end; before gets the nodes at the start.
std::vector<std::string> play(const ActionCase& actionCase, Looks looks, std::string* before = nullptr) {
  TestApp app({320, 480});
  auto running = Scene::create();
  // Kept as a plain pointer because ownership passes to the stage just below.
  Scene* scene = running.get();
  app.stage().runWithScene(std::move(running));
  Trace trace;
  actionCase.build(*scene, trace);
  // Walks only the scene's direct children, so a case has to put the nodes it wants compared right
  // under the scene.
  const auto noteNodes = [&](const std::string& when) {
    for (Node* node : scene->children()) trace.note(when + ' ' + Trace::stateOf(*node));
  };
  // Reading the start is a look as well, so only the play that looks every frame asks for it; the
  // play without looks stays untouched.
  if (before) {
    std::ostringstream start;
    for (Node* node : scene->children()) start << Trace::stateOf(*node) << '\n';
    *before = start.str();
  }
  for (int frame = 0; frame < kFrameCount; ++frame) {
    app.step(kFrames[frame % std::size(kFrames)]);
    if (looks == Looks::EveryFrame) {
      // As a window: the frame is drawn, then someone reads the nodes.
      app.render();
      noteNodes("look");
    } else if (looks == Looks::Sometimes && frame % 7 == 3) {
      // Looks at frames 3, 10, 17 and so on. Seven and the nine frame lengths share no factor, so
      // the looks fall on every length in turn.
      noteNodes("look");
    }
  }
  noteNodes("end");
  // Catches actions that are left over or lost, even when no child of the scene shows it.
  trace.note("running actions " + std::to_string(app.stage().actions().count()));
  return trace.lines;
}

// Matches the spaces too, so a node's name or a callback's words must not contain " look ", or
// that line would be dropped from the comparison.
bool isLook(const std::string& line) { return line.find(" look ") != std::string::npos; }

// A trace without what its looks saw.
std::vector<std::string> withoutLooks(std::vector<std::string> lines) {
  std::erase_if(lines, isLook);
  return lines;
}

const ActionCase& caseNamed(const std::string& name) {
  const auto& cases = actionCases();
  // The result is used without a check, so the name has to match a case exactly.
  return *std::find_if(cases.begin(), cases.end(), [&name](const ActionCase& each) { return each.name == name; });
}

class UnwatchedActions : public testing::TestWithParam<ActionCase> {};

TEST_P(UnwatchedActions, PlayTheSameWhetherLookedAtEveryFrameSometimesOrNever) {
  std::string before;
  const std::vector<std::string> everyFrame = play(GetParam(), Looks::EveryFrame, &before);
  const std::vector<std::string> sometimes = play(GetParam(), Looks::Sometimes);
  const std::vector<std::string> never = play(GetParam(), Looks::Never);

  // The play without looks has no such lines, so it needs no filtering and serves as the yardstick
  // for the other two.
  EXPECT_EQ(withoutLooks(everyFrame), never);
  EXPECT_EQ(withoutLooks(sometimes), never);
  // What the occasional looks saw is what the looks of every frame saw then.
  for (const std::string& line : sometimes) {
    if (isLook(line)) {
      // A line starts with its time, so finding the same line means the same state at the same
      // moment.
      EXPECT_NE(std::find(everyFrame.begin(), everyFrame.end(), line), everyFrame.end()) << line;
    }
  }
  // The case does something to look at.
  std::string after;
  for (const std::string& line : never) {
    // Skips the five characters of " end " and keeps the state, one per line, in the same form as
    // the text taken at the start, so the two can be compared directly.
    if (line.find(" end ") != std::string::npos) after += line.substr(line.find(" end ") + 5) + '\n';
  }
  // Guards against a case whose nodes end as they began, which would compare equal traces of
  // nothing.
  EXPECT_NE(after, before);
}

// GoogleTest allows only letters, digits and underscores in these names, and the cases are named
// in plain words.
INSTANTIATE_TEST_SUITE_P(Kinds, UnwatchedActions, testing::ValuesIn(actionCases()),
                         [](const testing::TestParamInfo<ActionCase>& testCase) {
                           return test_support::caseName(testCase.param.name);
                         });

TEST(UnwatchedActionCalls, ComeInTheOrderTheirActionsStartedAndSeeNodesDueLaterAsTheFrameBefore) {
  const std::vector<std::string> lines =
      play(caseNamed("a call that reads a node about to end in the same frame"), Looks::Never);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[0].find(" reads read at "), std::string::npos) << lines[0];
  // 0x1.9p+6 is 1.5625 times 64, which is exactly 100, the end point of the move.
  EXPECT_NE(lines[1].find(" ends read at 0x1.9p+6,0x1.9p+6"), std::string::npos) << lines[1];
  // The reader's call and the end come in one frame; the reader sees the node short of its end.
  EXPECT_EQ(lines[0].substr(0, lines[0].find(' ')), lines[1].substr(0, lines[1].find(' ')));
  // The reader's action started first, so its call runs before the other node's move is finished
  // in this frame, and it must not see the end point yet.
  EXPECT_EQ(lines[0].find(" at 0x1.9p+6,0x1.9p+6"), std::string::npos) << lines[0];
}

}  // namespace
