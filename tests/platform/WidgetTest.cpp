/*
 * Plays touches and wheel turns against buttons, scroll views, lists and menus on a test stage,
 * then checks what the widgets reported, which picture they show and where their items lie. The
 * fixtures build on one another: the base one writes the pictures and loads the sheet, and the
 * scroll view, list and menu fixtures add their own widgets to its scene. Watched widgets append
 * their touch stages and clicks to one shared log, so comparing it checks the order between
 * widgets as well as the events themselves. Menu items count activations instead of logging.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Touch.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/MenuItem.h"
#include "platform/widgets/ScrollView.h"
#include "tests/platform/PictureFiles.h"
#include "tests/platform/ResourceFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::Button;
using platform::Size;
using platform::TouchEventType;
using platform::Vec2;
using platform::Widget;
using Log = std::vector<std::string>;

// Turns a touch stage into the word used in the log. The switch has no default, and the "?" after
// it answers for a value outside the four stages.
const char* stageName(TouchEventType type) {
  switch (type) {
    case TouchEventType::Began: return "began";
    case TouchEventType::Moved: return "moved";
    case TouchEventType::Ended: return "ended";
    case TouchEventType::Canceled: return "canceled";
  }
  return "?";
}

// A stage whose resources are three 60 x 30 button pictures and a sheet of
// three 40 x 20 menu item frames.
class WidgetTest : public ResourceFixture {
 protected:
  // The files are written before the sheet is loaded, since the plist names menu.png. The frames
  // are stacked at y 0, 20 and 40, so the last one ends at 60 and fits the 64 point picture. A
  // failed load is reported with EXPECT because gtest's ASSERT macros return from the function,
  // which a constructor does not allow.
  WidgetTest() {
    for (const char* name : {"btn.png", "btn_pre.png", "btn_dis.png"}) picture_files::writePng(folder.path() / name, 60, 30);
    picture_files::writePng(folder.path() / "menu.png", 64, 64);
    picture_files::writeSheet(folder.path() / "menu.plist", 2, "menu.png",
                              {{"item.png", "{{0,0},{40,20}}", false, "{0,0}", "{40,20}"},
                               {"item_sel.png", "{{0,20},{40,20}}", false, "{0,0}", "{40,20}"},
                               {"item_dis.png", "{{0,40},{40,20}}", false, "{0,0}", "{40,20}"}});
    EXPECT_TRUE(app.stage().spriteFrames().addSpriteFramesWithFile("menu.plist"));
  }

  // A button with all three pictures whose touch stages and clicks are logged under its name.
  Button* addButton(const std::string& name, Vec2 position, platform::Node* parent = nullptr) {
    auto button = Button::create("btn.png", "btn_pre.png", "btn_dis.png", platform::PictureSource::File);
    button->setPosition(position);
    watch(*button, name);
    // The parent takes ownership and the caller gets a plain pointer, good for as long as the
    // button stays in the tree. Without a parent the button goes straight into the scene.
    return (parent ? parent : scene)->addChild(std::move(button));
  }
  void watch(Widget& widget, const std::string& name) {
    // The name is captured by copy, as the caller's string may be gone when a touch arrives. Both
    // listeners write to the fixture's log, which is how a button's click and a scroll view's
    // stages end up in one sequence.
    widget.addTouchEventListener([this, name](Widget*, TouchEventType type) { log.push_back(name + " " + stageName(type)); });
    widget.addClickEventListener([this, name](Widget*) { log.push_back(name + " click"); });
  }
  // A plain listener that claims any touch, behind everything added after it.
  void addCatchAll() {
    auto listener = std::make_unique<platform::TouchListener>();
    listener->onTouchBegan = [this](platform::Touch&, platform::TouchEvent&) {
      log.push_back("behind began");
      // Claiming the touch ends its way through the listeners, yet only the beginning is logged:
      // no handler is set for the later stages, so a whole tap adds a single entry.
      return true;
    };
    scene->addTouchListener(std::move(listener));
  }

  Log log;
};

// ----- Buttons -----

struct PressCase {
  // Also names the generated test, so it must be unique among the cases and hold only letters,
  // digits or underscores.
  const char* name;
  std::vector<Vec2> path;  // begin, moves..., end
  Log expected;
};
// gtest finds this by argument-dependent lookup when it prints a parameter; without it a failure
// would show the struct's raw bytes.
void PrintTo(const PressCase& each, std::ostream* out) { *out << each.name; }

class ButtonPress : public WidgetTest, public testing::WithParamInterface<PressCase> {};

// The button covers (130, 225) to (190, 255).
TEST_P(ButtonPress, ClicksOnlyWhenTheTouchEndsOnTheButton) {
  addButton("b", {160, 240});
  const auto& path = GetParam().path;
  app.touchBegin(path.front());
  // The first and last points are the begin and the end, so only those between them become moves.
  // A path of two points makes none, one of four makes two.
  for (std::size_t i = 1; i + 1 < path.size(); ++i) app.touchMove(path[i]);
  app.touchEnd(path.back());
  EXPECT_EQ(log, GetParam().expected);
}

// EndsOutside lifts at x 250, past the right edge at 190, without a move before it, so the end
// alone must cancel the press. LeavesAndComesBack clicks because only the place of the end counts.
// BeginsOutside starts at x 100, left of the button, and a touch not claimed at its beginning
// stays unheard even when it slides onto the button.
INSTANTIATE_TEST_SUITE_P(
    Paths, ButtonPress,
    testing::Values(PressCase{"Tap", {{160, 240}, {160, 240}}, {"b began", "b ended", "b click"}},
                    PressCase{"EndsOutside", {{160, 240}, {250, 240}}, {"b began", "b canceled"}},
                    PressCase{"LeavesAndEndsOutside", {{160, 240}, {250, 240}, {250, 240}},
                              {"b began", "b moved", "b canceled"}},
                    PressCase{"LeavesAndComesBack", {{160, 240}, {250, 240}, {170, 250}, {170, 250}},
                              {"b began", "b moved", "b moved", "b ended", "b click"}},
                    PressCase{"BeginsOutside", {{100, 240}, {160, 240}, {160, 240}}, {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(WidgetTest, ButtonShowsItsPressedPictureWhileHeldOverIt) {
  Button* button = addButton("b", {160, 240});
  EXPECT_EQ(button->shownPictureName(), "btn.png");
  app.touchBegin({160, 240});
  EXPECT_EQ(button->shownPictureName(), "btn_pre.png");
  EXPECT_TRUE(button->isHighlighted());
  // The finger leaves the button while the touch goes on: the press is only suspended, and the
  // next move brings the pressed picture back.
  app.touchMove({250, 240});
  EXPECT_EQ(button->shownPictureName(), "btn.png");
  app.touchMove({160, 240});
  EXPECT_EQ(button->shownPictureName(), "btn_pre.png");
  app.touchEnd({160, 240});
  EXPECT_EQ(button->shownPictureName(), "btn.png");
}

// The catch-all listener lies behind the button, so its entry in the log proves that the disabled
// button did not claim the touch. Enabling the button must bring the normal picture back without
// any touch.
TEST_F(WidgetTest, DisabledButtonShowsItsDisabledPictureAndLetsTouchesThrough) {
  addCatchAll();
  Button* button = addButton("b", {160, 240});
  button->setEnabled(false);
  EXPECT_EQ(button->shownPictureName(), "btn_dis.png");
  app.tap({160, 240});
  EXPECT_EQ(log, (Log{"behind began"}));

  button->setEnabled(true);
  EXPECT_EQ(button->shownPictureName(), "btn.png");
}

TEST_F(WidgetTest, ButtonSwallowsTheTouchesItClaimsUnlessToldOtherwise) {
  addCatchAll();
  Button* button = addButton("b", {160, 240});
  EXPECT_TRUE(button->isSwallowTouches());
  app.tap({160, 240});
  // The parentheses around the list keep the preprocessor from splitting the macro's arguments at
  // its commas.
  EXPECT_EQ(log, (Log{"b began", "b ended", "b click"}));

  log.clear();
  button->setSwallowTouches(false);
  app.tap({160, 240});
  // Both now hear the touch, the button first because it is in front. The listener behind adds its
  // beginning only, so the button's end and click follow directly.
  EXPECT_EQ(log, (Log{"b began", "behind began", "b ended", "b click"}));
}

// ----- Scroll views -----

// A 200 x 100 window at (0, 200) onto 300 points of content, top shown first:
// content point (x, y) is at world (x, y) until it scrolls.
class ScrollViewTest : public WidgetTest {
 protected:
  // Content of 300 points in a window of 100 leaves 200 points to scroll. The view is added to the
  // scene before the button, so that the button can be given the view as its parent.
  ScrollViewTest() {
    auto view = platform::ScrollView::create();
    view->setPosition(0, 200);
    view->setContentSize({200, 100});
    view->setInnerContainerSize({200, 300});
    scroll = scene->addChild(std::move(view));
    watch(*scroll, "scroll");
    top = addButton("b", {100, 280}, scroll);  // covers (70, 265) to (130, 295)
  }
  // Drags straight up or down; a positive dy moves the finger up and scrolls towards the bottom of
  // the content. The number of moves sets how far each one goes: 80 points in 8 moves are 10 a
  // move.
  void dragBy(Vec2 from, float dy, int moves = 10) {
    app.drag(from, from + Vec2{0, dy}, moves);
  }

  platform::ScrollView* scroll = nullptr;
  Button* top = nullptr;
};

TEST_F(ScrollViewTest, ButtonDeliversItsClickBeforeTheScrollViewHearsTheEnd) {
  app.tap({100, 280});
  EXPECT_EQ(log, (Log{"b began", "scroll began", "b ended", "b click", "scroll ended"}));
}

// Five points in all stay below the distance that turns a touch into a drag. The log is searched
// rather than compared whole, because the moves add entries that do not matter here.
TEST_F(ScrollViewTest, SmallWobbleIsStillATap) {
  dragBy({100, 280}, 5, 5);
  EXPECT_EQ(log.back(), "scroll ended");
  EXPECT_NE(std::find(log.begin(), log.end(), "b click"), log.end());
  EXPECT_EQ(scroll->scrolledDistance(), 0);
}

// Ten points are enough for a drag: the button drops its highlight at that very move, though its
// "canceled" is logged only when the touch ends. The scrolled distance is 20, the whole way from
// 280 to 300, so the points travelled before the drag was recognised count too.
TEST_F(ScrollViewTest, DragBeyondTheThresholdCancelsThePressAndScrolls) {
  app.touchBegin({100, 280});
  app.touchMove({100, 290});
  EXPECT_FALSE(top->isHighlighted());
  EXPECT_EQ(top->shownPictureName(), "btn.png");
  app.touchMove({100, 300});
  app.touchEnd({100, 300});

  EXPECT_EQ(scroll->scrolledDistance(), 20);
  EXPECT_EQ(log, (Log{"b began", "scroll began", "b moved", "scroll moved", "b moved", "scroll moved", "b canceled",
                      "scroll ended"}));
}

// The button's top edge is at 295, so 297 is off it after only 4 points. At 310 the content has
// moved 17 points and the button, now covering 282 to 312, is under the finger again, as it is at
// the end. Neither return may revive the press: once scrolling has taken the touch, it ends as
// canceled.
TEST_F(ScrollViewTest, PressThatSlidOffTheButtonBeforeScrollingDoesNotClick) {
  app.touchBegin({100, 293});
  app.touchMove({100, 297});  // off the button, not yet a drag
  app.touchMove({100, 310});  // a drag: the content follows the finger
  app.touchMove({100, 293});  // back down: the content and the button are back in place
  app.touchEnd({100, 293});
  EXPECT_EQ(scroll->scrolledDistance(), 0);
  EXPECT_EQ(std::find(log.begin(), log.end(), "b click"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "b canceled"), log.end());
}

TEST_F(ScrollViewTest, ScrollingStaysWithinTheContent) {
  dragBy({100, 250}, 80, 8);
  EXPECT_EQ(scroll->scrolledDistance(), 80);
  // 80 and 500 points would make 580, but the distance stops at 200, the content's 300 less the
  // window's 100. The drag back by 1000 stops at 0 in the same way.
  dragBy({100, 210}, 500);
  EXPECT_EQ(scroll->scrolledDistance(), 200);  // the bottom of the content at the bottom of the window
  dragBy({100, 290}, -1000);
  EXPECT_EQ(scroll->scrolledDistance(), 0);
}

// The return value tells whether a scroll view took the wheel, and a turn cut short at the limit
// still counts as taken: 60 and 500 end at 200. The refused turns must leave the distance at 170.
TEST_F(ScrollViewTest, AWheelOverTheWindowScrollsItWithinTheContentAndNothingElse) {
  platform::TouchDispatcher& touches = app.stage().touches();
  EXPECT_TRUE(touches.scroll({100, 250}, 60));
  EXPECT_EQ(scroll->scrolledDistance(), 60);
  EXPECT_TRUE(touches.scroll({100, 250}, 500));
  EXPECT_EQ(scroll->scrolledDistance(), 200);
  EXPECT_TRUE(touches.scroll({100, 250}, -30));
  EXPECT_EQ(scroll->scrolledDistance(), 170);
  EXPECT_FALSE(touches.scroll({100, 150}, 30)) << "below the window";
  EXPECT_FALSE(touches.scroll({250, 250}, 30)) << "beside the window";
  scroll->setVisible(false);
  EXPECT_FALSE(touches.scroll({100, 250}, 30)) << "a hidden scroll view";
  EXPECT_EQ(scroll->scrolledDistance(), 170);
  EXPECT_TRUE(log.empty()) << "a wheel is no touch";
}

// Both views cover the same window and the one added later is in front. The wheel must stop there
// and not move the view behind it as well.
TEST_F(ScrollViewTest, AWheelGoesToTheFrontScrollViewOnly) {
  auto front = platform::ScrollView::create();
  front->setPosition(0, 200);
  front->setContentSize({200, 100});
  front->setInnerContainerSize({200, 300});
  platform::ScrollView* inFront = scene->addChild(std::move(front));
  EXPECT_TRUE(app.stage().touches().scroll({100, 250}, 40));
  EXPECT_EQ(inFront->scrolledDistance(), 40);
  EXPECT_EQ(scroll->scrolledDistance(), 0);
}

// The button lies at y 50 while the window begins at 200. Neither it nor the scroll view may log
// anything, so the clipping applies to touches and not just to drawing.
TEST_F(ScrollViewTest, ContentOutsideTheWindowTakesNoTouches) {
  addButton("hidden", {100, 50}, scroll);  // below the window, clipped away
  app.tap({100, 50});
  EXPECT_TRUE(log.empty());
}

// ----- List views -----

class ListViewTest : public WidgetTest {
 protected:
  // Items are pushed from the top down. The list keeps its default position, so its window spans
  // world heights 0 to 100 and the tests can expect the first item's top at 100.
  platform::ListView* addList(float margin, const std::vector<float>& heights) {
    auto view = platform::ListView::create();
    view->setContentSize({200, 100});
    view->setItemsMargin(margin);
    for (float height : heights) {
      auto item = platform::Layout::create();
      item->setContentSize({200, height});
      view->pushBackCustomItem(std::move(item));
    }
    return scene->addChild(std::move(view));
  }
  static float worldTop(const Widget& item) { return item.worldBoundingBox().maxY(); }
  static float worldBottom(const Widget& item) { return item.worldBoundingBox().minY(); }
};

class ListMargins : public ListViewTest, public testing::WithParamInterface<float> {};

// The heights add up to 160, and three items have two gaps between them. With a margin of 5 the
// content is 170 high and the second item's top lies at 100 - 60 - 5 = 35. No margin is added
// above the first item or below the last.
TEST_P(ListMargins, StacksItemsFromTheTopWithTheMarginBetweenNeighbours) {
  const float margin = GetParam();
  platform::ListView* list = addList(margin, {60, 40, 60});

  EXPECT_FLOAT_EQ(list->innerContainerSize().height, 160 + 2 * margin);
  EXPECT_FLOAT_EQ(worldTop(*list->itemAt(0)), 100);  // the list's top edge
  EXPECT_FLOAT_EQ(worldBottom(*list->itemAt(0)) - worldTop(*list->itemAt(1)), margin);
  EXPECT_FLOAT_EQ(worldBottom(*list->itemAt(1)) - worldTop(*list->itemAt(2)), margin);
  EXPECT_FLOAT_EQ(list->itemAt(2)->position().y, 0);  // the last item at the bottom of the content
}

INSTANTIATE_TEST_SUITE_P(Margins, ListMargins, testing::Values(0.0f, 1.0f, 5.0f),
                         [](const testing::TestParamInfo<float>& testCase) {
                           // gtest accepts only letters, digits and underscores in a test name,
                           // and each value needs a name of its own.
                           return test_support::caseName("Margin " + test_support::seconds(testCase.param));
                         });

// One item of 30 does not fill the window, so the content is stretched to the window's 100. Were
// it only 30 high, the item could end up at the bottom.
TEST_F(ListViewTest, ShortListStartsAtTheTop) {
  platform::ListView* list = addList(1, {30});
  EXPECT_FLOAT_EQ(list->innerContainerSize().height, 100);
  EXPECT_FLOAT_EQ(worldTop(*list->itemAt(0)), 100);
}

// Two items and the margin make 121 points, more than the first window but less than the new one.
// The resize has to lay the items out again, or they would stay at their old heights.
TEST_F(ListViewTest, ResizedListKeepsItsItemsAtTheTop) {
  platform::ListView* list = addList(1, {60, 60});
  list->setContentSize({200, 300});
  EXPECT_FLOAT_EQ(worldTop(*list->itemAt(0)), 300);
  EXPECT_FLOAT_EQ(worldBottom(*list->itemAt(0)) - worldTop(*list->itemAt(1)), 1);
}

// ----- Menus -----

class MenuTest : public WidgetTest {
 protected:
  MenuTest() {
    auto menu = platform::Menu::create();
    // The pointer is taken before the menu is handed to the scene and stays good afterwards, since
    // the move passes on the ownership and leaves the menu where it is. The frame names come from
    // the sheet that the base constructor has already loaded.
    item = menu->addChild(platform::MenuItem::createWithFrames("item.png", "item_sel.png", "item_dis.png",
                                                              [this](platform::MenuItem*) { ++activations; }));
    item->setPosition(160, 100);  // covers (140, 90) to (180, 110)
    scene->addChild(std::move(menu));
  }
  platform::MenuItem* item = nullptr;
  int activations = 0;
};

// The touch ends at another point than it began, still inside the item's area, so activation
// depends on the area and not on the finger staying still.
TEST_F(MenuTest, ItemActivatesWhenTheTouchEndsOnIt) {
  app.touchBegin({160, 100});
  EXPECT_EQ(item->shownPictureName(), "item_sel.png");
  app.touchEnd({175, 105});
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(item->shownPictureName(), "item.png");
}

// Leaves the item in two ways: first the end itself is outside with no move before it, then a move
// goes outside and the normal picture must return before the touch ends.
TEST_F(MenuTest, TouchEndingOffTheItemDoesNotActivateIt) {
  app.touchBegin({160, 100});
  app.touchEnd({160, 200});
  app.touchBegin({160, 100});
  app.touchMove({160, 200});
  EXPECT_EQ(item->shownPictureName(), "item.png");
  app.touchEnd({160, 200});
  EXPECT_EQ(activations, 0);
}

TEST_F(MenuTest, DisabledItemIgnoresTouches) {
  addCatchAll();
  item->setEnabled(false);
  EXPECT_EQ(item->shownPictureName(), "item_dis.png");
  app.tap({160, 100});
  EXPECT_EQ(activations, 0);
  EXPECT_EQ(log, (Log{"behind began"}));
}

}  // namespace
