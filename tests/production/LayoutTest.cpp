/*
 * Checks where the production screen puts its parts on a 320 x 480 screen, how the two labels read
 * and sit, and which tutorial page a stored step brings back. Tests that need a certain state
 * write it to the store and then call launch(), because the screen takes its first state from the
 * store while it starts. After that they look nodes up by name and compare them with fixed numbers
 * or with the pool's centre.
 */
#include "tests/production/FactoryFixture.h"

#include "platform/widgets/Button.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::Vec2;

TEST_F(FactoryFixture, FactoryIsLaidOutFromTheVisibleArea) {
  launch();
  // The container is 360 points high, three quarters of the screen's 480, and centred on y = 240.
  const platform::Rect container = app.find("container")->boundingBox();
  EXPECT_NEAR(container.minY(), 60, 0.01);
  EXPECT_NEAR(container.maxY(), 420, 0.01);
  EXPECT_NEAR(container.size.width, 250, 0.01);
  EXPECT_EQ(app.find("scoreBar")->position(), (Vec2{160, 90}));
  EXPECT_EQ(app.find("scoreBar")->contentSize(), (platform::Size{220, 50}));
  EXPECT_EQ(app.find("machineRepairButton")->position(), (Vec2{90, 332}));
  EXPECT_EQ(app.find("chimneyRepairButton")->position(), (Vec2{160, 332}));
  EXPECT_EQ(app.find("waterRepairButton")->position(), (Vec2{230, 332}));
  EXPECT_FLOAT_EQ(app.find("waterRepairButton")->scaleX(), 1.2f);
  EXPECT_EQ(app.find("tutConfirmButton")->position(), (Vec2{160, 175}));
  // The hand sits on the chimney's repair button, the middle one of three that stand 70 points
  // apart.
  EXPECT_EQ(app.find("tutHand")->position(), (Vec2{160, 332}));

  const platform::Rect pool = app.find("pool")->boundingBox();
  EXPECT_NEAR(pool.size.width, 220, 0.01);
  EXPECT_NEAR(pool.size.height, 260, 0.01);
  // The playground spans 180 x 135 points around the pool's centre.
  const Vec2 centre = poolCentre();
  // The range is half open: a ball may lie exactly 90 points left of the centre, but not 90 points
  // right of it.
  for (const auto* ball : factory->listedBalls()) {
    EXPECT_GE(ball->position().x, centre.x - 90);
    EXPECT_LT(ball->position().x, centre.x + 90);
  }
  EXPECT_TRUE(app.logged("pool position: "));

  const Vec2 machine = app.find("machinePicture")->position();
  // The offsets form a chain. From the pool's centre the chimney ends up at (15, 100) and the
  // water at (23, 100), so moving the machine picture is expected to move the other two with it.
  EXPECT_EQ(machine, (centre + Vec2{-100, 115}));
  EXPECT_EQ(app.find("chimneyPicture")->position(), (machine + Vec2{115, -15}));
  EXPECT_EQ(app.find("waterPicture")->position(), (machine + Vec2{123, -15}));
  EXPECT_NEAR(app.find("chimneyPicture")->boundingBox().size.height, 118, 0.01);
}

TEST_F(FactoryFixture, LabelsShowTheBalanceAndTheRateInYellow) {
  // The balance is stored in hundredths of a ball: 123456 is 1234.56 balls, and the label drops
  // the fraction.
  app.store.setString(GameData::KEY_TOTAL_BALL, "123456");
  launch();
  auto* balanceLabel = app.find<platform::Label>("balanceLabel");
  auto* rateLabel = app.find<platform::Label>("rateLabel");
  EXPECT_EQ(balanceLabel->string(), "1,234粒");
  EXPECT_EQ(balanceLabel->textColor(), (platform::Color4B{255, 255, 0, 255}));
  // The line height depends on the font, so it is read from the label. A height of zero would put
  // both lines on one spot and still satisfy the position checks, hence the check that follows.
  const float height = balanceLabel->contentSize().height;
  EXPECT_GT(height, 0);
  // Centred on the score bar, one line above its middle and one below, both inside it.
  EXPECT_NEAR(balanceLabel->position().y, 240 - 150 + height / 2, 0.01);
  EXPECT_NEAR(rateLabel->position().y, 240 - 150 - height / 2, 0.01);
  const platform::Rect bar = app.find("scoreBar")->worldBoundingBox();
  EXPECT_LE(balanceLabel->worldBoundingBox().maxY(), bar.maxY() - 2);
  EXPECT_GE(rateLabel->worldBoundingBox().minY(), bar.minY() + 2);
}

struct StepPages {
  int step;
  const char* page;  // empty: no page
  bool confirmShown;
  bool handShown;
};
void PrintTo(const StepPages& each, std::ostream* out) { *out << "step " << each.step; }

// FactoryFixture already derives from Test, so the parameter comes in through WithParamInterface,
// which does not add a second Test base.
class RestoredTutorialStep : public FactoryFixture, public ::testing::WithParamInterface<StepPages> {};

TEST_P(RestoredTutorialStep, ShowsThePageOfTheStoredStep) {
  const StepPages& expected = GetParam();
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, expected.step);
  launch();
  for (const char* page : {"tut_page_1.png", "tut_page_2.png", "tut_page_4.png", "tut_page_5.png", "tut_page_6.png",
                           "tut_page_7.png", "tut_page_8.png"}) {
    EXPECT_EQ(app.find(page)->isVisible(), std::string(page) == expected.page) << expected.step << " " << page;
  }
  // Step 13 has a confirm button of its own. Its row says confirmShown, but the usual button has
  // to stay hidden there.
  EXPECT_EQ(app.find("tutConfirmButton")->isVisible(), expected.confirmShown && expected.step != 13);
  EXPECT_EQ(app.find("gameTutConfirmButton")->isVisible(), expected.step == 13);
  EXPECT_EQ(app.find("tutHand")->isVisible(), expected.handShown);
}

INSTANTIATE_TEST_SUITE_P(Steps, RestoredTutorialStep,
                         ::testing::Values(StepPages{0, "tut_page_1.png", true, false},
                                           StepPages{2, "tut_page_2.png", true, false},
                                           StepPages{6, "tut_page_4.png", true, false},
                                           StepPages{8, "tut_page_5.png", true, false},
                                           StepPages{9, "", false, true}, StepPages{10, "tut_page_6.png", true, false},
                                           StepPages{11, "tut_page_7.png", true, false},
                                           StepPages{13, "tut_page_8.png", true, false},
                                           StepPages{15, "", false, false}),
                         [](const ::testing::TestParamInfo<StepPages>& testCase) {
                           return "Step" + std::to_string(testCase.param.step);
                         });

TEST_F(FactoryFixture, AStoredStepOfFourteenBecomesFifteenWithoutAPage) {
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 14);
  launch();
  // The launch itself moves the step on and saves it, so a later start finds 15 and not 14.
  EXPECT_EQ(app.store.getInteger(GameData::KEY_TUTORIAL_STEP), 15);
  EXPECT_FALSE(app.find("tut_page_8.png")->isVisible());
  EXPECT_FALSE(app.find("gameTutConfirmButton")->isVisible());
}

}  // namespace
