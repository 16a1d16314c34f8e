/*
 * Runs the statistics screen against a prepared store and checks what a player would see. A test
 * writes raw entries into app.store, build() puts an InfoLayer into a running scene and steps one
 * frame, and the test reads back label texts, world boxes or the addresses handed to the URL
 * opener. Entries changed after build() reach the labels at the next app.step() or through a
 * direct update_disp(). The parameterised suites reuse the same fixture for stored figures and for
 * the ways a hidden screen returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Label.h"
#include "platform/core/Scene.h"
#include "platform/core/Stage.h"
#include "platform/testing/TestApp.h"
#include "social/InfoLayer.h"
#include "state/GameData.h"
#include "tests/support/TestSupport.h"
#include "state/Utils.h"

namespace {

// The order is the rows' order on screen, top to bottom. The values serve as indexes into
// valueLabel(), and the layout test finds the title above a row by subtracting one, so a new row
// must be inserted at its screen position.
enum Row { BirthTime, MostHeld, Produced, Tapped, Lost, Faults, Repairs };

// The statistics screen alone on a 288 x 480 screen laid out on the 320 x 480
// design (visible from x = 16; design points = pixels, the "sd" art), with the
// store prepared by the test.
class StatisticsFixture : public ::testing::Test {
 protected:
  // NoBorder scales by the larger of 288/320 = 0.9 and 480/480 = 1, so the scale is 1 and the 32
  // surplus design points are cut, 16 on each side. That keeps the expected distances below in
  // plain design points.
  StatisticsFixture() : app({288, 480}) {
    platform::Stage& stage = app.stage();
    stage.setContentScaleFactor(1);
    stage.view()->setDesignResolutionSize(320, 480, platform::ResolutionPolicy::NoBorder);
    stage.resources().setSearchPaths({"sd"});
    // The sheets are named without a folder, so the search path has to be set before they are
    // loaded.
    for (const char* sheet : {"background.plist", "foreground.plist", "sprites.plist"}) {
      stage.spriteFrames().addSpriteFramesWithFile(sheet);
    }
  }

  // Call it after preparing the store. It returns void because ASSERT_NE needs that, and hands the
  // layer over through info. A second call replaces the running scene and points info at the new
  // layer, so boxes from the earlier screen must be copied first.
  void build() {
    auto scene = platform::Scene::create();
    auto layer = InfoLayer::create();
    ASSERT_NE(layer, nullptr);
    // The scene takes ownership of the layer and the stage takes the scene, which leaves info as a
    // plain observing pointer.
    info = scene->addChild(std::move(layer), 0, "infoLayer");
    app.stage().runWithScene(std::move(scene));
    app.step();
  }

  std::string shown(Row row) { return info->valueLabel(row)->string(); }
  // Node names count from one while Row counts from zero: BirthTime (0) is "infoRow1Title" and
  // Repairs (6) is "infoRow7Title".
  platform::Node* title(Row row) { return info->findByName("infoRow" + std::to_string(row + 1) + "Title"); }
  // World coordinates make nodes under different parents comparable.
  platform::Rect box(platform::Node* node) { return node->worldBoundingBox(); }
  platform::Rect rowPanel() { return box(info->findByName("infoRowPanel")); }

  platform::TestApp app;
  // Null until build() has run, so helpers that go through it need that call first.
  InfoLayer* info = nullptr;
};

// With no entry stored, the birth time is an empty text rather than "0", because it is a date and
// not a figure. The transaction count shows that neither building the screen nor its first frame
// saves anything.
TEST_F(StatisticsFixture, AFreshGameShowsNoBirthTimeAndZeroEverywhereElse) {
  build();
  EXPECT_EQ(shown(BirthTime), "");
  for (Row row : {MostHeld, Produced, Tapped, Lost, Faults, Repairs}) EXPECT_EQ(shown(row), "0") << row;
  EXPECT_EQ(app.store.savedTransactions(), 0) << "the screen only reads";
}

// One stored entry and the text its row should show. The stored value is kept as text for both
// kinds of entry; for an integer entry it goes through std::stoi and so must fit an int.
struct FigureCase {
  const char* name;
  const char* key;
  bool integer;
  const char* stored;
  Row row;
  const char* expected;
};
// Makes a failing case print its name instead of the bytes of the struct.
void PrintTo(const FigureCase& each, std::ostream* out) { *out << each.name; }

class Figures : public StatisticsFixture, public ::testing::WithParamInterface<FigureCase> {};

TEST_P(Figures, ShowTheStoredValueInWholeBallsWithoutSeparators) {
  const FigureCase& figure = GetParam();
  // Ball amounts and the birth time are string entries, while the fault and repair counts are
  // integer entries. Each must be written through the call for its kind.
  if (figure.integer) {
    app.store.setInteger(figure.key, std::stoi(figure.stored));
  } else {
    app.store.setString(figure.key, figure.stored);
  }
  build();
  EXPECT_EQ(shown(figure.row), figure.expected);
}

// Ball entries are in hundredths, so the last two digits are dropped and not rounded: "12399"
// gives 123 and "99" gives 0. Thirty stored digits leave twenty-eight, which no built-in integer
// could carry. Leading zeros go before the cut, as "0012345" is 12345 hundredths and shows 123. A
// text with a stray letter or far too many digits shows 0. The two counts are not hundredths and
// appear unchanged, up to the largest int.
INSTANTIATE_TEST_SUITE_P(
    Statistics, Figures,
    ::testing::Values(
        FigureCase{"BirthTimeAsStored", GameData::KEY_FIRST_RECORD, false, "2026-12-23 01:05", BirthTime,
                   "2026-12-23 01:05"},
        FigureCase{"MostHeldDropsTheHundredths", GameData::KEY_MAX_BALL, false, "12345678", MostHeld, "123456"},
        FigureCase{"LessThanOneBallIsZero", GameData::KEY_AUTO_BALL, false, "99", Produced, "0"},
        FigureCase{"ExactlyOneBall", GameData::KEY_CLICK_BALL, false, "100", Tapped, "1"},
        FigureCase{"LostBallsAreNotRounded", GameData::KEY_DISMISS_BALL, false, "12399", Lost, "123"},
        FigureCase{"ThirtyDigitsStayWhole", GameData::KEY_MAX_BALL, false, "123456789012345678901234567890", MostHeld,
                   "1234567890123456789012345678"},
        FigureCase{"DamagedNumberShowsZero", GameData::KEY_AUTO_BALL, false, "12x4", Produced, "0"},
        FigureCase{"LeadingZerosAreNotShown", GameData::KEY_CLICK_BALL, false, "0012345", Tapped, "123"},
        FigureCase{"ZerosOnlyAreZero", GameData::KEY_CLICK_BALL, false, "000000", Tapped, "0"},
        FigureCase{"LongerThanPlayReachesShowsZero", GameData::KEY_DISMISS_BALL, false,
                   "1000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                   "00",
                   Lost, "0"},
        FigureCase{"FaultCount", GameData::KEY_ERROR_COUNT, true, "17", Faults, "17"},
        FigureCase{"RepairCount", GameData::KEY_FIX_COUNT, true, "2147483647", Repairs, "2147483647"}),
    test_support::ByName{});

// Hiding the screen does not stop its refresh: one frame turns 1600 hundredths into "16" while it
// is invisible.
TEST_F(StatisticsFixture, FiguresFollowTheStoreOnEveryFrameEvenWhileHidden) {
  build();
  info->setVisible(false);
  app.store.setString(GameData::KEY_CLICK_BALL, "1600");
  app.store.setInteger(GameData::KEY_FIX_COUNT, 3);
  app.step();
  EXPECT_EQ(shown(Tapped), "16");
  EXPECT_EQ(shown(Repairs), "3");

  app.store.setString(GameData::KEY_CLICK_BALL, "1700");
  // No app.step() comes between the write and this call, so the new text can only come from
  // update_disp() itself.
  info->update_disp();
  EXPECT_EQ(shown(Tapped), "17") << "a refresh without a frame";
}

// Worked through for this screen, the visible area starts at x = 16 and is 288 wide, so the
// panel's centre is x = 160. It spans y = 60 to 420 with its middle at 240, the row panel is
// centred at 215, and the first title's top edge is at 335. Figures end at x = 255. Both entries
// are stored first so that their labels have text to measure.
TEST_F(StatisticsFixture, PanelsAndRowsSitWhereTheLayoutPutsThem) {
  app.store.setString(GameData::KEY_FIRST_RECORD, "2026-12-23 01:05");
  app.store.setString(GameData::KEY_MAX_BALL, "12345678");
  build();
  const platform::Vec2 origin = app.stage().visibleOrigin();
  const platform::Size visible = app.stage().visibleSize();
  const platform::Rect panel = box(info->findByName("infoPanel"));
  EXPECT_NEAR(panel.midX(), origin.x + visible.width / 2, 0.01);
  EXPECT_NEAR(panel.minY(), origin.y + 60, 0.01);
  EXPECT_NEAR(panel.size.width, 250, 0.01);
  EXPECT_NEAR(panel.size.height, 360, 0.01);
  const platform::Rect rows = rowPanel();
  EXPECT_NEAR(rows.midY(), panel.midY() - 25, 0.01);
  EXPECT_NEAR(rows.size.width, 220, 0.01);

  // Titles of different lengths start at one left edge and stack directly below each other;
  // the figures end at one right edge on their titles' lines.
  EXPECT_NEAR(box(title(BirthTime)).maxY(), rows.midY() + 120, 0.01);
  for (Row row : {BirthTime, MostHeld, Produced, Tapped, Lost, Faults, Repairs}) {
    SCOPED_TRACE(row);
    const platform::Rect titleBox = box(title(row));
    EXPECT_NEAR(titleBox.minX(), rows.midX() - 95, 0.01);
    EXPECT_NEAR(box(info->valueLabel(row)).maxX(), panel.midX() + 95, 0.01);
    EXPECT_NEAR(box(info->valueLabel(row)).midY(), titleBox.midY(), 0.01);
    // The first row has no title above it. The others are one title height lower than their
    // neighbour, which means no gap between lines.
    if (row > BirthTime) {
      const platform::Rect above = box(title(static_cast<Row>(row - 1)));
      EXPECT_NEAR(titleBox.midY(), above.midY() - above.size.height, 0.01);
    }
  }
  const platform::Rect link = box(info->findByName("infoLink"));
  EXPECT_NEAR(link.maxY(), box(title(Repairs)).midY() - 20, 0.01);
  EXPECT_NEAR(link.midX(), panel.midX(), 0.01);
}

// The widest content the screen has to hold: four ball figures of thirty stored digits, shown as
// twenty-eight, and a ten-digit count. All boxes must lie within the row panel and none may
// overlap another.
TEST_F(StatisticsFixture, ThirtyDigitFiguresStayInsideThePanelAndClearOfEachOther) {
  const std::string huge = "987654321098765432109876543210";
  for (const char* key : {GameData::KEY_MAX_BALL, GameData::KEY_AUTO_BALL, GameData::KEY_CLICK_BALL,
                          GameData::KEY_DISMISS_BALL}) {
    app.store.setString(key, huge);
  }
  app.store.setInteger(GameData::KEY_ERROR_COUNT, 2147483647);
  build();
  const platform::Rect rows = rowPanel();
  std::vector<platform::Rect> boxes;
  for (Row row : {BirthTime, MostHeld, Produced, Tapped, Lost, Faults, Repairs}) {
    boxes.push_back(box(title(row)));
    // The birth time is not stored here, so its label is empty and has no meaningful box to
    // compare.
    if (!shown(row).empty()) boxes.push_back(box(info->valueLabel(row)));
  }
  boxes.push_back(box(info->findByName("infoLink")));
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(boxes[i].minX(), rows.minX());
    EXPECT_LE(boxes[i].maxX(), rows.maxX());
    EXPECT_GE(boxes[i].minY(), rows.minY());
    EXPECT_LE(boxes[i].maxY(), rows.maxY());
    // Starting at i + 1 compares each pair once and never a box with itself. An empty Rect is the
    // result expected for two boxes that do not overlap.
    for (std::size_t j = i + 1; j < boxes.size(); ++j) EXPECT_EQ(boxes[i].intersection(boxes[j]), platform::Rect{}) << j;
  }
  // The y axis points up, so a figure whose top is below the middle of its title has moved to the
  // line underneath.
  EXPECT_LT(box(info->valueLabel(MostHeld)).maxY(), box(title(MostHeld)).midY()) << "a line of its own";
  EXPECT_EQ(info->valueLabel(MostHeld)->scaleX(), 1.0f) << "28 digits still fit a line of their own";
  EXPECT_NEAR(box(info->valueLabel(Faults)).midY(), box(title(Faults)).midY(), 0.01) << "small figures stay beside";
}

// The wrapped layout must not stick. Once 100 hundredths shrink the figure to "1", it returns to
// its title's line and the link below moves up by the freed space.
TEST_F(StatisticsFixture, ARowMovesBackWhenItsFigureFitsBesideItsTitleAgain) {
  app.store.setString(GameData::KEY_AUTO_BALL, "987654321098765432109876543210");
  build();
  const float linkTop = box(info->findByName("infoLink")).maxY();
  app.store.setString(GameData::KEY_AUTO_BALL, "100");
  app.step();
  EXPECT_NEAR(box(info->valueLabel(Produced)).midY(), box(title(Produced)).midY(), 0.01);
  EXPECT_GT(box(info->findByName("infoLink")).maxY(), linkTop);
}

// How a hidden screen comes back into view: its next frame, or a drawing of it before any frame.
struct ShowCase {
  const char* name;
  // A plain function pointer, so the lambdas in the list cannot capture anything and receive the
  // app as an argument.
  void (*show)(platform::TestApp& app);
};
void PrintTo(const ShowCase& each, std::ostream* out) { *out << each.name; }

class ShownAgain : public StatisticsFixture, public ::testing::WithParamInterface<ShowCase> {};

// Compares a screen that was hidden while two figures grew with one built afresh over the same
// store. The boxes are collected as values before the second build(), since that call replaces the
// layer they were measured on.
TEST_P(ShownAgain, AScreenHiddenWhileItsFiguresChangedIsLaidOutForThemAsAFreshOne) {
  const std::string huge = "987654321098765432109876543210";
  build();
  const platform::Rect linkBefore = box(info->findByName("infoLink"));
  info->setVisible(false);
  app.store.setString(GameData::KEY_AUTO_BALL, huge);
  app.store.setString(GameData::KEY_MAX_BALL, huge);
  // This frame passes while the screen is invisible, so the changed figures are seen once before
  // the screen is shown again.
  app.step();
  info->setVisible(true);
  GetParam().show(app);
  std::vector<platform::Rect> shownBoxes;
  for (Row row : {MostHeld, Produced}) {
    shownBoxes.push_back(box(title(row)));
    shownBoxes.push_back(box(info->valueLabel(row)));
  }
  shownBoxes.push_back(box(info->findByName("infoLink")));
  // Proves that the layout really changed; without it, two equally outdated layouts could pass the
  // comparison.
  EXPECT_LT(shownBoxes.back().maxY(), linkBefore.maxY()) << "two figures took lines of their own";

  // A screen built over the same store.
  build();
  // Walks the boxes in the order they were pushed: title and figure for MostHeld, the same for
  // Produced, and the link last at index 4.
  std::size_t next = 0;
  for (Row row : {MostHeld, Produced}) {
    EXPECT_EQ(shownBoxes[next++], box(title(row))) << row;
    EXPECT_EQ(shownBoxes[next++], box(info->valueLabel(row))) << row;
  }
  EXPECT_EQ(shownBoxes[next], box(info->findByName("infoLink")));
}

// The second case draws without stepping a frame, so the layout has to be right by the time of
// drawing and cannot wait for the next update.
INSTANTIATE_TEST_SUITE_P(Statistics, ShownAgain,
                         ::testing::Values(ShowCase{"ByItsNextFrame", [](platform::TestApp& app) { app.step(); }},
                                           ShowCase{"ByADrawing", [](platform::TestApp& app) { app.render(); }}),
                         test_support::ByName{});

// The fan page address is process-wide; each test puts it back.
class FanPageLink : public StatisticsFixture {
 protected:
  // Runs even when an ASSERT ends the test early, so a changed address does not leak into later
  // tests in the same process.
  ~FanPageLink() override { Utils::setFacebookPage(page_); }
  void tapLink() { app.tap(test_support::centreOf(info->findByName("infoLink"))); }

 private:
  // Copied while the fixture is constructed, before the test body can set another address.
  std::string page_ = Utils::FACEBOOK_PAGE;
};

TEST_F(FanPageLink, OpensTheFanPageInTheBrowser) {
  ASSERT_TRUE(Utils::setFacebookPage("https://fans.example/glacimo"));
  build();
  tapLink();
  ASSERT_EQ(app.urlOpener.opened.size(), 1u);
  EXPECT_EQ(app.urlOpener.opened[0], "https://fans.example/glacimo");
}

// A refused address returns false and leaves the last accepted one in place, which is why the http
// page set first is the one that opens.
TEST_F(FanPageLink, OnlyEverOpensAWebPage) {
  ASSERT_TRUE(Utils::setFacebookPage("http://fans.example/page"));
  EXPECT_FALSE(Utils::setFacebookPage("file:///etc/passwd"));
  EXPECT_FALSE(Utils::setFacebookPage("javascript:alert(1)"));
  build();
  tapLink();
  ASSERT_EQ(app.urlOpener.opened.size(), 1u);
  EXPECT_EQ(app.urlOpener.opened[0], "http://fans.example/page");
}

// The link can still be found by name and measured while its layer is hidden, so the tap lands on
// its position and must be ignored.
TEST_F(FanPageLink, DoesNothingWhileTheScreenIsHidden) {
  build();
  info->setVisible(false);
  tapLink();
  EXPECT_TRUE(app.urlOpener.opened.empty());
}

}  // namespace
