#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "app/HelloWorld.h"
#include "platform/core/ShownFrame.h"
#include "platform/testing/TestApp.h"
#include "shop/ShopLayer.h"
#include "state/GameData.h"
#include "tests/support/TestSupport.h"

// The whole game presented only when a frame shows something new: it plays
// exactly as when every frame is drawn, a tab switch is presented in the
// frame that follows the tap, and a still production screen is not presented.

namespace {

constexpr float kFrame = 1.0f / 60;
// The ice-cream pool on the production screen, in design points.
constexpr platform::Vec2 kPool{160, 193};

// A factory that produces, with its tutorial done.
void prepareFactory(platform::MemoryStore& store) {
  store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
  store.setString(GameData::KEY_TOTAL_BALL, "500000");
  store.setInteger(GameData::rowLevelKey(0), 5);
  store.setInteger(GameData::rowLevelKey(1), 2);
  store.setString(GameData::KEY_TOTAL_BIRTH, "15");
}

std::map<std::string, std::string> savedEntries(const platform::MemoryStore& store) {
  std::map<std::string, std::string> entries;
  const platform::SaveSchema schema = GameData::savedEntries();
  for (const platform::KnownEntry& entry : schema.entries()) {
    entries[entry.key] = store.getString(entry.key, "(none)");
  }
  return entries;
}

// Plays a minute of taps on the pool and the tabs, drawing every frame or
// only the frames that show something new; the save it ends with, and the frames presented.
std::pair<std::map<std::string, std::string>, int> playAMinute(bool everyFrame) {
  platform::TestApp app({720, 1280});
  prepareFactory(app.store);
  EXPECT_TRUE(app.launch(std::make_unique<GameApp>()));
  platform::ShownFrame shown;
  int presented = 0;
  const char* const tabs[] = {"btn_tool_nor.png", "btn_home_nor.png", "btn_info_nor.png", "btn_home_nor.png"};
  for (int frame = 0; frame < 60 * 60; ++frame) {
    if (frame % 90 == 45) app.touchBegin(kPool);
    if (frame % 90 == 46) app.touchEnd(kPool);
    if (frame % 600 == 300) {
      if (platform::Node* tab = app.find(tabs[(frame / 600) % 4])) app.tap(test_support::centreOf(tab));
    }
    app.step(kFrame);
    if (everyFrame) {
      app.render();
      ++presented;
    } else if (shown.update(app.stage())) {
      platform::RecordingRenderer renderer;
      shown.replay(renderer);
      ++presented;
    }
  }
  return {savedEntries(app.store), presented};
}

TEST(ChangedFrames, TheGamePlaysTheSameWhetherEveryFrameIsDrawnOrOnlyTheChangedOnes) {
  const auto [everyFrame, allFrames] = playAMinute(true);
  const auto [changedOnly, changedFrames] = playAMinute(false);
  EXPECT_EQ(changedOnly, everyFrame);
  EXPECT_NE(everyFrame.at(GameData::KEY_CLICK_BALL), "(none)") << "the taps reached the game";
  EXPECT_GT(changedFrames, 0);
  EXPECT_LT(changedFrames, allFrames) << "some frames showed nothing new";
}

class ChangedGameFrames : public ::testing::Test {
 protected:
  void launchStillFactory() {
    app.store.setInteger(GameData::KEY_TUTORIAL_STEP, 15);
    ASSERT_TRUE(app.launch(std::make_unique<GameApp>()));
    // The splash, the main scene's entry and whatever settles after it.
    for (int frame = 0; frame < 5 * 60; ++frame) step();
  }
  bool step() {
    app.step(kFrame);
    return shown.update(app.stage());
  }

  platform::TestApp app{{720, 1280}};
  platform::ShownFrame shown;
};

TEST_F(ChangedGameFrames, AStillProductionScreenIsNotPresented) {
  launchStillFactory();
  for (int frame = 0; frame < 3 * 60; ++frame) ASSERT_FALSE(step()) << "frame " << frame;
}

TEST_F(ChangedGameFrames, ATabSwitchIsPresentedInTheNextFrame) {
  launchStillFactory();
  ASSERT_FALSE(step());
  platform::Node* tab = app.find("btn_tool_nor.png");
  ASSERT_NE(tab, nullptr);
  app.touchBegin(test_support::centreOf(tab));
  app.touchEnd(test_support::centreOf(tab));
  EXPECT_TRUE(step());
  auto* world = dynamic_cast<HelloWorld*>(app.find("gameLayer")->parent());
  ASSERT_NE(world, nullptr);
  EXPECT_TRUE(world->getShopLayer()->isVisible());
  EXPECT_FALSE(step()) << "the shop, once shown, stands still";
}

TEST_F(ChangedGameFrames, ABalanceThatChangesIsPresentedInTheNextFrame) {
  launchStillFactory();
  ASSERT_FALSE(step());
  app.touchBegin(kPool);
  app.touchEnd(kPool);
  EXPECT_TRUE(step()) << "the tap's ball and the new balance are shown";
}

}  // namespace
