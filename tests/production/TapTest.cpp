/*
 * Taps the pool of the launched game and checks which touches count, how much they yield and what
 * they change on the screen. Tests set the tutorial step, the tool level or the faults in the
 * store, send touches in world points and read the balance back in hundredths of a ball. None of
 * them stores a production rate, so a change of the balance comes from taps alone. Cases that need
 * another screen size or a fresh store build their own TestApp instead of using the fixture.
 */
#include <limits>

#include "tests/production/FactoryFixture.h"

namespace {

using platform::BigNumber;
using platform::Vec2;

class Taps : public FactoryFixture {
 protected:
  void launchAtStep(int step) {
    // The step has to be stored before launch, which shows the tutorial according to it.
    app.store.setInteger(GameData::KEY_TUTORIAL_STEP, step);
    launch();
  }
  // The pool's half width and half height in points.
  Vec2 half() {
    // The content size is the size before scaling, so the scale has to be applied to get the pool
    // as drawn.
    return {factory->pool()->contentSize().width * factory->pool()->scaleX() / 2,
            factory->pool()->contentSize().height * factory->pool()->scaleY() / 2};
  }
};

TEST_F(Taps, ATapOnThePoolProducesOneBallAtToolLevelZero) {
  launchAtStep(15);
  // The touches are sent without a frame in between, so the label has not begun to float when its
  // position is read below.
  app.touchBegin(poolCentre());
  app.touchEnd(poolCentre());
  EXPECT_EQ(balance(), BigNumber(100));
  EXPECT_EQ(stored(GameData::KEY_CLICK_BALL), "100");
  auto* label = app.find<platform::Label>("tapLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->string(), "+1");
  EXPECT_EQ(label->position(), (factory->ballSpawnPoint() + Vec2{73, -70}));
  app.run(0.6f);
  EXPECT_EQ(app.find("tapLabel"), nullptr) << "the label floats away and removes itself";
}

TEST(TapYield, FollowsTheTapToolLevel) {
  // From level 6 on the yield stays at 100000000, and a negative level yields the same as level 0.
  // The two ends of the int range show that neither limit breaks the choice.
  const std::vector<std::pair<int, const char*>> yields{{0, "1"},       {1, "5"},         {2, "20"},       {3, "400"},
                                                        {4, "10000"},   {5, "1000000"},   {6, "100000000"},
                                                        {7, "100000000"}, {9, "100000000"},
                                                        {std::numeric_limits<int>::max(), "100000000"},
                                                        // Only an edited save holds a negative level: no tool bought.
                                                        {-1, "1"}, {std::numeric_limits<int>::min(), "1"}};
  for (const auto& [level, perTap] : yields) {
    // A new game for each level starts with an empty balance, so the amount checked below comes
    // from a single tap.
    platform::TestApp game({320, 480});
    game.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
    game.store.setInteger(GameData::toolLevelKey(14), level);
    BallLayer* layer = launchFactory(game);
    ASSERT_NE(layer, nullptr);
    game.tap(layer->pool()->position());
    EXPECT_EQ(game.find<platform::Label>("tapLabel")->string(), std::string("+") + perTap) << level;
    // The label shows whole balls while the store holds hundredths: level 2 shows +20 and saves
    // 2000.
    EXPECT_EQ(readStoredNumber(game.store, GameData::KEY_TOTAL_BALL), BigNumber(std::string_view(perTap)) * 100)
        << level;
  }
}

TEST(TapYield, AToolLevelBeyondTheIntegerRangeIsAnyOtherLevel) {
  platform::TestApp game({320, 480});
  game.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
  // Written as text because the number does not fit an int, whose largest value is 2147483647. It
  // has to end up at the top yield, not wrap round to a small or negative level.
  game.store.setString(GameData::toolLevelKey(14), "99999999999");
  BallLayer* layer = launchFactory(game);
  ASSERT_NE(layer, nullptr);
  game.tap(layer->pool()->position());
  EXPECT_EQ(game.find<platform::Label>("tapLabel")->string(), "+100000000");
}

TEST_F(Taps, OnlyTouchesStartingOnThePoolBoxCount) {
  launchAtStep(15);
  const Vec2 centre = poolCentre();
  const Vec2 size = half();
  struct Place {
    Vec2 at;
    bool counts;
  };
  const std::vector<Place> places{
      {{centre.x - size.x - 4, centre.y}, true},   // the box reaches 5 points past the left edge
      {{centre.x - size.x - 6, centre.y}, false},
      {{centre.x + size.x - 1, centre.y}, true},
      {{centre.x + size.x + 1, centre.y}, false},  // but not past the right edge
      {{centre.x, centre.y + size.y + 1}, false},
  };
  // Grows just for the places that count, so a tap wrongly counted or refused shows up at its own
  // place in the list.
  BigNumber expected;
  for (const Place& place : places) {
    app.tap(place.at);
    if (place.counts) expected += BigNumber(100);
    EXPECT_EQ(balance(), expected) << place.at.x << "," << place.at.y;
  }
}

// Screens of other shapes show more or less of the design; the tap area must
// still be the pool as drawn there.
struct ScreenShape {
  const char* name;
  platform::Size frame;
};
void PrintTo(const ScreenShape& each, std::ostream* out) { *out << each.name; }

// Not built on FactoryFixture, whose screen is fixed at 320 x 480.
class PoolOnScreensOfEveryShape : public ::testing::TestWithParam<ScreenShape> {};

TEST_P(PoolOnScreensOfEveryShape, ATapCountsJustInsideTheDrawnPoolAndNotJustOutside) {
  platform::TestApp game(GetParam().frame);
  game.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
  BallLayer* layer = launchFactory(game);
  ASSERT_NE(layer, nullptr);
  const platform::Node& pool = *layer->pool();
  // The bounding box is in the coordinates of the pool's parent, while taps are in world points,
  // so the origin is converted. The size is used as it is, which holds as long as nothing above
  // the pool is scaled.
  const platform::Rect drawn{pool.parent()->convertToWorldSpace(pool.boundingBox().origin), pool.boundingBox().size};
  struct Place {
    const char* where;
    Vec2 at;
    bool counts;
  };
  const std::vector<Place> places{
      {"near the bottom", {drawn.midX(), drawn.minY() + 2}, true},
      {"near the top", {drawn.midX(), drawn.maxY() - 2}, true},
      {"below", {drawn.midX(), drawn.minY() - 2}, false},
      {"above", {drawn.midX(), drawn.maxY() + 2}, false},
  };
  BigNumber expected;
  for (const Place& place : places) {
    game.tap(place.at);
    if (place.counts) expected += BigNumber(100);
    EXPECT_EQ(readStoredNumber(game.store, GameData::KEY_TOTAL_BALL), expected) << place.where;
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, PoolOnScreensOfEveryShape,
                         ::testing::Values(ScreenShape{"Phone720x1280", {720, 1280}},
                                           ScreenShape{"TabletPortrait1536x2048", {1536, 2048}},
                                           ScreenShape{"TabletLandscape2048x1536", {2048, 1536}},
                                           ScreenShape{"TallPhone1440x3040", {1440, 3040}}),
                         [](const auto& shape) { return std::string(shape.param.name); });

TEST_F(Taps, ATouchThatStartsOnThePoolCountsWhereverItEnds) {
  launchAtStep(15);
  app.touchBegin(poolCentre());
  // A frame passes while the finger is down, so the touch is not just a begin and an end at the
  // same moment. The single 100 at the end shows that neither the move nor the release adds or
  // cancels anything.
  app.step();
  app.touchMove({5, 5});
  app.touchEnd({5, 5});
  app.step();
  EXPECT_EQ(balance(), BigNumber(100));
}

TEST_F(Taps, RefusedBeforeTheTutorialStartsAndDuringAnyFault) {
  launchAtStep(0);
  app.tap(poolCentre());
  EXPECT_EQ(balance(), BigNumber());
  for (const char* flag : {GameData::KEY_MACH_ERROR, GameData::KEY_CH_ERROR, GameData::KEY_WATER_ERROR,
                           GameData::KEY_BATTERY_ERROR}) {
    // Step 15 accepts taps, as the tests above show, so from here on a refusal can come only from
    // the fault.
    app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
    app.store.setBool(flag, true);
    app.tap(poolCentre());
    EXPECT_EQ(balance(), BigNumber()) << flag;
    EXPECT_EQ(stored(GameData::KEY_CLICK_BALL), "0") << flag;
    // Clearing the flag leaves the next round with one fault alone. The flags are changed in the
    // running game, so they must be looked up at the tap and not just at launch.
    app.store.setBool(flag, false);
  }
}

TEST_F(Taps, RefusedWhileTheProductionScreenIsHidden) {
  launchAtStep(15);
  // Hides the layer and not the pool itself, so the pool's own visible flag would not be enough to
  // refuse the tap.
  app.find("gameLayer")->setVisible(false);
  app.tap(poolCentre());
  EXPECT_EQ(balance(), BigNumber());
}

TEST_F(Taps, FifteenBallsAtStepOneShowTheSecondPageAtOnce) {
  launchAtStep(1);
  // Fourteen taps are one short of the goal. They count at step 1 already, unlike at step 0.
  for (int i = 0; i < 14; ++i) app.tap(poolCentre());
  EXPECT_FALSE(app.find("tut_page_2.png")->isVisible());
  // The fifteenth tap is sent without a frame after it, so the step and the page must change
  // within the touch itself and not at the next update.
  app.touchBegin(poolCentre());
  app.touchEnd(poolCentre());
  EXPECT_EQ(app.store.getInteger(GameData::KEY_TUTORIAL_STEP), 2);
  EXPECT_TRUE(app.find("tut_page_2.png")->isVisible());
  EXPECT_TRUE(app.find("tutConfirmButton")->isVisible());
}

}  // namespace
