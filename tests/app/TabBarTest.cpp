/*
 * Drives a real TabBarLayer over four plain layers, by taps and by direct calls, to check which
 * tabs the tutorial step enables, how a switch orders refresh, show and advertisement, and how an
 * open dialog holds the tabs. Each test first calls build, which stores the step, creates the
 * screens and the bar and runs one frame; tab and press work only after that. The refresh
 * callbacks append to a shared list and the test host records its calls, so a test can compare
 * both with the screens' visibility. Where chance matters, the draws are queued or seeded before
 * the switches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TabBarLayer.h"
#include "platform/core/Scene.h"
#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"
#include "platform/testing/TestApp.h"
#include "platform/widgets/MenuItem.h"
#include "state/GameData.h"
#include "tests/support/TestSupport.h"

namespace {

// The values double as indices into kTabNames, screens and dialogs, so the order here must match
// the order of the picture names.
enum Tab { Home, Tool, Info, Gift };
constexpr std::array<const char*, 4> kTabNames{"btn_home_nor.png", "btn_tool_nor.png", "btn_info_nor.png",
                                                "btn_gift_nor.png"};

// The tab bar over four plain screens on a 720 x 1280 frame (design 320 x
// 480, visible 270 wide from x = 25, the "hd" art). Each screen's refresh
// writes down whether its screen was visible and how many advertisements
// had been asked for at that moment.
class TabBarFixture : public ::testing::Test {
 protected:
  struct Refresh {
    std::string screen;
    bool visible;
    // Host calls recorded so far; 0 in the first refresh means that it ran before its own switch
    // asked for anything.
    std::size_t advertisements;
  };

  TabBarFixture() : app({720, 1280}) {
    platform::Stage& stage = app.stage();
    // 1280 / 480 is about 2.667, larger than 720 / 320 = 2.25. NoBorder scales by the larger
    // ratio, which leaves 720 / 2.667 = 270 of the 320 design units visible, 25 cut off on either
    // side.
    stage.setContentScaleFactor(1280.0f / 480);
    stage.view()->setDesignResolutionSize(320, 480, platform::ResolutionPolicy::NoBorder);
    stage.resources().setSearchPaths({"hd", "sd"});
    for (const char* sheet : {"background.plist", "foreground.plist", "sprites.plist"}) {
      stage.spriteFrames().addSpriteFramesWithFile(sheet);
    }
  }

  // Builds the bar at a tutorial step; the screens named in missing are left out.
  void build(std::optional<int> step, const std::vector<Tab>& missing = {}) {
    // Stored before the bar is created, so the bar starts from this step. Without a value the key
    // stays absent, as for a player who has never saved one.
    if (step) app.store.setInteger(GameData::KEY_TUTORIAL_STEP, *step);
    auto scene = platform::Scene::create();
    for (Tab which : {Home, Tool, Info, Gift}) {
      // A screen left out keeps null in screens and dialogs, which screen() and visibleScreens()
      // check for.
      if (std::find(missing.begin(), missing.end(), which) != missing.end()) continue;
      screens[which] = scene->addChild(platform::Layer::create());
      screens[which]->setVisible(which == Home);
      dialogs[which] = screens[which]->addChild(platform::Layer::create());
      dialogs[which]->setVisible(false);
    }
    auto bar = TabBarLayer::create();
    ASSERT_NE(bar, nullptr);
    tabBar = scene->addChild(std::move(bar), 0, "tabBar");
    // The gift entry is written out because it has no refresh callback, so pressing that tab adds
    // nothing to refreshes.
    tabBar->setScene({screen(Home, "game"), screen(Tool, "shop"), screen(Info, "info"), {screens[Gift], {}, {dialogs[Gift]}}});
    app.stage().runWithScene(std::move(scene));
    app.step();
  }

  // A screen whose refresh writes itself down; nothing when the screen is left out.
  TabBarLayer::Screen screen(Tab which, std::string name) {
    if (!screens[which]) return {};
    // Visibility and call count are read when the bar runs the callback, not when the screen is
    // set up, so they show where in the switch the refresh happens.
    return {screens[which],
            [this, which, name] { refreshes.push_back({name, screens[which]->isVisible(), app.host.calls.size()}); },
            {dialogs[which]}};
  }
  // The item keeps the name of its normal picture even while it shows the disabled one, so this
  // finds a tab in either state.
  platform::MenuItem* tab(Tab which) { return app.find<platform::MenuItem>(kTabNames[which]); }
  void press(Tab which) { app.tap(test_support::centreOf(tab(which))); }
  // Which screens are visible, in tab order.
  std::vector<bool> visibleScreens() {
    std::vector<bool> visible;
    for (platform::Node* node : screens) visible.push_back(node && node->isVisible());
    return visible;
  }

  platform::TestApp app;
  // Plain observers: the nodes belong to the scene, which build hands to the stage.
  std::array<platform::Node*, 4> screens{};
  // One dialog on each screen, hidden.
  std::array<platform::Node*, 4> dialogs{};
  TabBarLayer* tabBar = nullptr;
  std::vector<Refresh> refreshes;
};

struct StepCase {
  const char* name;
  // nullopt means that no step is stored at all, which must give the same tabs as step 10.
  std::optional<int> step;
  bool tool;
  bool info;
  bool gift;
};
void PrintTo(const StepCase& each, std::ostream* out) { *out << each.name; }

class TabsByStep : public TabBarFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(TabsByStep, EnableTheTabsTheTutorialHasReached) {
  const StepCase& expected = GetParam();
  build(expected.step);
  EXPECT_TRUE(tab(Home)->isEnabled());
  EXPECT_EQ(tab(Tool)->isEnabled(), expected.tool);
  EXPECT_EQ(tab(Info)->isEnabled(), expected.info);
  EXPECT_EQ(tab(Gift)->isEnabled(), expected.gift);
  EXPECT_EQ(tab(Tool)->shownPictureName(), expected.tool ? "btn_tool_nor.png" : "btn_tool_dis.png");
  EXPECT_EQ(tab(Info)->shownPictureName(), expected.info ? "btn_info_nor.png" : "btn_info_dis.png");

  // A disabled tab does not react: the last enabled tab pressed shows its screen.
  press(Tool);
  press(Info);
  press(Gift);
  std::vector<bool> expectedVisible(4, false);
  // The presses run Tool, Info, Gift, so the rightmost enabled tab wins. At step 11 only Info
  // reacts and the result is {false, false, true, false}; at step 10 none does and Home stays.
  expectedVisible[expected.gift ? Gift : expected.info ? Info : expected.tool ? Tool : Home] = true;
  EXPECT_EQ(visibleScreens(), expectedVisible);
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TabsByStep,
                         ::testing::Values(StepCase{"NoStepStored", std::nullopt, false, false, false},
                                           StepCase{"Step10", 10, false, false, false},
                                           StepCase{"Step11", 11, false, true, false},
                                           StepCase{"Step12", 12, false, true, false},
                                           StepCase{"Step13", 13, true, true, true},
                                           StepCase{"Step15", 15, true, true, true}),
                         test_support::ByName{});

class DialogOnScreen : public TabBarFixture, public ::testing::WithParamInterface<Tab> {};

TEST_P(DialogOnScreen, ClosesWhenItsScreenIsLeftAndKeepsTheTabsFromTouchesWhileOpen) {
  const Tab which = GetParam();
  // Any screen but the one under test will do; at step 15 all the tabs are enabled, so only the
  // dialog can block the press.
  const Tab other = which == Home ? Info : Home;
  build(15);
  press(which);
  dialogs[which]->setVisible(true);
  EXPECT_TRUE(tabBar->dialogOpen());
  press(other);
  EXPECT_TRUE(screens[which]->isVisible()) << "a tab under an open dialog does not switch screens";
  EXPECT_FALSE(dialogs[which]->isVisible()) << "the touch closes it, as one outside a dialog does";
  press(other);
  EXPECT_TRUE(screens[other]->isVisible()) << "with the dialog closed the tabs work";

  press(which);

  // Left another way (the production screen's relay), the screen takes its dialog along.
  dialogs[which]->setVisible(true);
  // Calling the callback directly bypasses the touch that an open dialog would take, so the switch
  // goes through and has to close the dialog itself.
  which == Home ? tabBar->menuInfoCallback() : tabBar->menuGameCallback();
  EXPECT_FALSE(dialogs[which]->isVisible()) << "the dialog closed with its screen";
  EXPECT_FALSE(tabBar->dialogOpen());
  press(which);
  EXPECT_TRUE(screens[which]->isVisible());
  EXPECT_FALSE(dialogs[which]->isVisible()) << "and is still closed when the screen comes back";
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, DialogOnScreen, ::testing::Values(Home, Tool, Info, Gift));

TEST_F(TabBarFixture, ADialogOfAHiddenScreenDoesNotHoldTheTabs) {
  build(15);
  // The dialog's own flag is true while its parent is hidden, so dialogOpen cannot go by that flag
  // alone.
  dialogs[Tool]->setVisible(true);  // under a screen that is not shown
  EXPECT_FALSE(tabBar->dialogOpen());
  press(Info);
  EXPECT_TRUE(screens[Info]->isVisible());
}

TEST_F(TabBarFixture, UpdateTabReadsTheStepAgain) {
  build(10);
  EXPECT_FALSE(tab(Info)->isEnabled());
  app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 11);
  EXPECT_FALSE(tab(Info)->isEnabled()) << "only updateTab looks at the step";
  tabBar->updateTab();
  EXPECT_TRUE(tab(Info)->isEnabled());
}

TEST_F(TabBarFixture, ATabWhoseScreenTheGameLacksStaysDisabled) {
  // Step 15 would enable every tab, so a disabled one here is due to its missing screen.
  build(15, {Tool, Gift});
  EXPECT_FALSE(tab(Tool)->isEnabled());
  EXPECT_TRUE(tab(Info)->isEnabled());
  EXPECT_FALSE(tab(Gift)->isEnabled());
}

TEST_F(TabBarFixture, FourTabsOfEqualWidthFillTheVisibleWidth) {
  build(15);
  ASSERT_EQ(app.stage().visibleSize().width, 270);
  ASSERT_EQ(app.stage().visibleOrigin().x, 25);
  // The tabs are 61 wide and their centres 63 apart, which leaves gaps of 2. The first starts at
  // 65.5 - 30.5 = 35 and the last ends at 254.5 + 30.5 = 285, each 10 inside the visible range of
  // 25 to 295.
  const std::array<float, 4> centres{65.5f, 128.5f, 191.5f, 254.5f};
  for (Tab which : {Home, Tool, Info, Gift}) {
    SCOPED_TRACE(which);
    const platform::Rect box = tab(which)->worldBoundingBox();
    EXPECT_NEAR(box.midX(), centres[which], 1e-3);
    EXPECT_NEAR(box.size.width, 61, 1e-3);
    EXPECT_NEAR(box.minY(), app.stage().visibleOrigin().y + 5, 1e-3);
  }
  const platform::Rect home = tab(Home)->worldBoundingBox();
  const platform::Node* indicator = app.find("faultIndicator");
  ASSERT_NE(indicator, nullptr);
  EXPECT_NEAR(indicator->position().x, home.maxX() - 5, 1e-3);
  EXPECT_NEAR(indicator->position().y, home.maxY() - 5, 1e-3);
}

TEST_F(TabBarFixture, EachTabRefreshesItsScreenBeforeShowingItAndHidesTheOthers) {
  // Three values suffice for four presses, because Home makes no draw.
  app.random.nextUniforms = {0.9f, 0.9f, 0.9f};  // every draw asks for an advertisement
  build(15);
  press(Tool);
  EXPECT_EQ(visibleScreens(), (std::vector<bool>{false, true, false, false}));
  press(Info);
  EXPECT_EQ(visibleScreens(), (std::vector<bool>{false, false, true, false}));
  press(Gift);
  EXPECT_EQ(visibleScreens(), (std::vector<bool>{false, false, false, true}));
  press(Home);
  EXPECT_EQ(visibleScreens(), (std::vector<bool>{true, false, false, false}));

  ASSERT_EQ(refreshes.size(), 3u) << "the gift calendar has nothing to refresh";
  EXPECT_EQ(refreshes[0].screen, "shop");
  EXPECT_FALSE(refreshes[0].visible) << "refreshed before it shows";
  EXPECT_EQ(refreshes[0].advertisements, 0u) << "refreshed before the advertisement";
  EXPECT_EQ(refreshes[1].screen, "info");
  EXPECT_FALSE(refreshes[1].visible);
  // The one call so far came from the switch to the shop; this switch has not asked yet.
  EXPECT_EQ(refreshes[1].advertisements, 1u);
  EXPECT_EQ(refreshes[2].screen, "game");
  EXPECT_TRUE(refreshes[2].visible) << "the flavour rows are refreshed once the screen shows";
  // One call each for Tool, Info and Gift.
  EXPECT_EQ(app.host.calls.size(), 3u);
}

TEST_F(TabBarFixture, TheHomeTabNeverAsksForAnAdvertisement) {
  build(15);
  // High enough to bring an advertisement if it were drawn; finding it still queued at the end
  // proves that no draw took place.
  app.random.nextUniforms = {0.99f};
  press(Home);
  press(Home);
  EXPECT_TRUE(app.host.calls.empty());
  EXPECT_EQ(app.random.nextUniforms.size(), 1u) << "no draw is made";
  EXPECT_EQ(visibleScreens(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(TabBarFixture, AnAdvertisementIsAskedForFromADrawOfPointEightUp) {
  build(15);
  // The two values sit on either side of the limit, and 0.8 itself counts as a hit.
  app.random.nextUniforms = {0.79f, 0.8f};
  tabBar->showGAD();
  EXPECT_TRUE(app.host.calls.empty());
  tabBar->showGAD();
  ASSERT_EQ(app.host.calls.size(), 1u);
  // ()V is the JNI signature of a method that takes no arguments and returns nothing.
  EXPECT_EQ(app.host.calls[0], std::string(GameData::HOST_ACTIVITY) + ".showGAD ()V");
  EXPECT_EQ(app.host.openHandles, 0) << "the host's class is released";
}

TEST_F(TabBarFixture, AboutOneSwitchInFiveAsksForAnAdvertisement) {
  build(15);
  app.random.seed(20261223);
  constexpr int kSwitches = 2000;
  // Alternating between shop and info makes every call a change of screen.
  for (int i = 0; i < kSwitches; ++i) (i % 2 ? tabBar->menuInfoCallback() : tabBar->menuShopCallback());
  const double share = static_cast<double>(app.host.calls.size()) / kSwitches;
  // A limit of 0.8 gives an expected share of 0.2, or 400 of 2000. The standard deviation is about
  // 0.009, so the bounds lie more than three deviations away, and the fixed seed keeps the result
  // repeatable.
  EXPECT_GT(share, 0.17);
  EXPECT_LT(share, 0.23);
}

TEST_F(TabBarFixture, AHostWithoutAdvertisementsLeavesTheSwitchAlone) {
  // The host offers one unrelated method, so although 0.95 is a hit, showGAD cannot be called and
  // the switch must still finish.
  app.host.offered = {"shareLine ()V"};
  app.random.nextUniforms = {0.95f};
  build(15);
  press(Info);
  EXPECT_TRUE(app.host.calls.empty());
  EXPECT_EQ(visibleScreens(), (std::vector<bool>{false, false, true, false}));
}

TEST_F(TabBarFixture, TheFaultIndicatorFollowsShowError) {
  build(15);
  platform::Node* indicator = app.find("faultIndicator");
  tabBar->showError(true);
  // Checked on screen rather than by the node's own flag, so a hidden parent would fail this too.
  EXPECT_TRUE(indicator->isVisibleOnScreen());
  tabBar->showError(false);
  EXPECT_FALSE(indicator->isVisibleOnScreen());
}

}  // namespace
