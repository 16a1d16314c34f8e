/*
 * Tests the dialog that rewards a share with a three minute boost followed by a ten minute
 * cool-down. A single stored value, the second at which the boost ends, drives it: compared with
 * the clock on each frame, it gives the status text and enables or disables both share buttons. A
 * Facebook share stores that end when its answer arrives, a LINE share after a wait of five
 * seconds. Tests prepare the store and clock, build the dialog, then move the clock by hand and
 * step a frame to see the new state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Label.h"
#include "platform/core/Scene.h"
#include "platform/core/Stage.h"
#include "platform/testing/TestApp.h"
#include "platform/widgets/Button.h"
#include "social/ShareDialog.h"
#include "state/GameData.h"
#include "state/Utils.h"

namespace {

using platform::Vec2;

// The text shown while neither a boost nor a cool-down is running.
constexpr const char* kReadyText = "分享後可加倍\n3分鐘以內冰淇淋生產變1.5倍";

// The share dialog shown over a plain owner layer on a 320 x 480 screen
// (design points = pixels, the "sd" art), with a clock the test sets.
class ShareFixture : public ::testing::Test {
 protected:
  ShareFixture() : app({320, 480}) {
    app.stage().setContentScaleFactor(1);
    app.stage().resources().setSearchPaths({"sd"});
    for (const char* sheet : {"background.plist", "foreground.plist", "sprites.plist"}) {
      app.stage().spriteFrames().addSpriteFramesWithFile(sheet);
    }
    GameData::FB_AGENT = &app.facebook;
  }
  // The global pointer leads into app. This body runs before the member app is destroyed, so the
  // pointer is cleared while its target still exists.
  ~ShareFixture() override { GameData::FB_AGENT = nullptr; }

  void build() {
    auto scene = platform::Scene::create();
    owner = scene->addChild(platform::Layer::create());
    auto created = ShareDialog::create();
    ASSERT_NE(created, nullptr);
    dialog = owner->addChild(std::move(created), 0, "shareDialog");
    app.stage().runWithScene(std::move(scene));
    // One frame runs so that the text and buttons reflect the stored end and the clock before a
    // test looks at them.
    app.step();
  }
  void storeEnd(std::int64_t end) { app.store.setString(GameData::KEY_SHARE_POWER, std::to_string(end)); }
  // Gives "none" as long as no end has been stored.
  std::string storedEnd() { return app.store.getString(GameData::KEY_SHARE_POWER, "none"); }
  std::string status() { return app.find<platform::Label>("shareStatus")->string(); }
  platform::Button* button(const char* name) { return app.find<platform::Button>(name); }
  // Checks on each call that both buttons and their pictures agree, so a test that asserts only
  // the result covers all four.
  bool sharingEnabled() {
    const bool facebook = button("shareFacebookButton")->isEnabled();
    EXPECT_EQ(button("shareLineButton")->isEnabled(), facebook) << "both share buttons go together";
    EXPECT_EQ(button("shareFacebookButton")->shownPictureName(), facebook ? "btn_share_fb.png" : "btn_share_fb_dis.png");
    EXPECT_EQ(button("shareLineButton")->shownPictureName(), facebook ? "btn_share_line.png" : "btn_share_line_dis.png");
    return facebook;
  }
  void press(const char* name) {
    const platform::Rect box = button(name)->worldBoundingBox();
    app.tap({box.midX(), box.midY()});
  }

  platform::TestApp app;
  platform::Layer* owner = nullptr;
  ShareDialog* dialog = nullptr;
};

// ----- The three states -----

struct StateCase {
  const char* name;
  // Negative while the boost still runs, zero or more once it has ended.
  std::int64_t secondsAfterEnd;
  const char* text;
  bool enabled;
};
void PrintTo(const StateCase& each, std::ostream* out) { *out << each.name; }

class ShareState : public ShareFixture, public ::testing::WithParamInterface<StateCase> {};

// The clock's starting value serves as the stored end and the clock is then moved around it, so
// the cases do not depend on the real time.
TEST_P(ShareState, FollowsTheStoredEndAndTheClock) {
  const StateCase& c = GetParam();
  const std::int64_t end = app.clock.now;
  storeEnd(end);
  app.clock.now = end + c.secondsAfterEnd;
  build();
  EXPECT_EQ(status(), c.text);
  EXPECT_EQ(sharingEnabled(), c.enabled);
}

// The boost covers the 180 seconds before the end and the cool-down the 600 from it on. Five
// seconds past the end 595 remain, shown as 9:55; at 600 none remain and sharing opens again. The
// boost's text leaves its seconds unpadded, while the cool-down's pads them to two digits.
INSTANTIATE_TEST_SUITE_P(
    Share, ShareState,
    ::testing::Values(StateCase{"ASecondBeforeTheEndBoosts", -1, "加倍中\n還有0分1秒結束", false},
                      StateCase{"TheWholeBoostAhead", -180, "加倍中\n還有3分0秒結束", false},
                      StateCase{"AtTheEndTheCoolDownStartsAtTenMinutes", 0, "暫時無法加倍\n回復時間還有10:00", false},
                      StateCase{"SecondsArePaddedToTwoDigits", 5, "暫時無法加倍\n回復時間還有9:55", false},
                      StateCase{"TheLastSecondOfTheCoolDown", 599, "暫時無法加倍\n回復時間還有0:01", false},
                      StateCase{"TenMinutesAfterTheEndSharingIsReady", 600, kReadyText, true}),
    [](const ::testing::TestParamInfo<StateCase>& test) { return std::string(test.param.name); });

TEST_F(ShareFixture, AFreshGameIsReadyAndTheDialogCountsDownEveryFrameEvenWhileHidden) {
  build();
  EXPECT_EQ(status(), kReadyText);
  EXPECT_TRUE(sharingEnabled());
  dialog->setVisible(false);
  // The end, now + 180, is stored at once; the text and the buttons follow on the next frame.
  dialog->completeShare();
  EXPECT_EQ(storedEnd(), std::to_string(app.clock.now + 180));
  app.step();
  EXPECT_EQ(status(), "加倍中\n還有3分0秒結束");
  EXPECT_FALSE(sharingEnabled());
  app.clock.now += 61;
  app.step();
  EXPECT_EQ(status(), "加倍中\n還有1分59秒結束");
  // 61 seconds have gone by already, so 119 more finish the boost and 600 the cool-down: 61 + 119
  // + 600 = 780.
  app.clock.now += 119 + 600;
  app.step();
  EXPECT_EQ(status(), kReadyText) << "780 seconds after the share";
}

// ----- A clock set back and damaged end times -----

struct StoredCase {
  const char* name;
  std::string stored;
};
void PrintTo(const StoredCase& each, std::ostream* out) { *out << each.name; }

class StoredEnd : public ShareFixture, public ::testing::WithParamInterface<StoredCase> {};

// A share puts the end 180 seconds ahead, so one further off than that cannot belong to the
// present clock and is ignored, as is text that is not purely a number in range. Sharing is then
// open, as in a fresh game.
TEST_P(StoredEnd, FarAheadOrNotATimeIsNoBoostAndNoCoolDown) {
  const std::string stored = GetParam().stored;
  app.store.setString(GameData::KEY_SHARE_POWER, stored);
  build();
  EXPECT_EQ(status(), kReadyText);
  EXPECT_TRUE(sharingEnabled());
}

// The two damaged texts built from now + 60 would be a running boost if their digits were
// accepted, so a parser that skips a sign or stops at the first letter fails here. The cases are
// listed before a fixture exists, so they take the time from a fresh FakeClock, which has to start
// at the same value as the fixture's clock.
INSTANTIATE_TEST_SUITE_P(
    Share, StoredEnd,
    ::testing::Values(StoredCase{"AClockSetBackADay", std::to_string(platform::FakeClock().now + 86400)},
                      StoredCase{"OneSecondMoreThanABoostAhead", std::to_string(platform::FakeClock().now + 181)},
                      StoredCase{"PastThe64BitRange", "99999999999999999999"},
                      StoredCase{"ATimeWithTextAfterIt", std::to_string(platform::FakeClock().now + 60) + "xyz"},
                      StoredCase{"ASign", "+" + std::to_string(platform::FakeClock().now + 60)},
                      StoredCase{"Empty", ""}),
    [](const ::testing::TestParamInfo<StoredCase>& test) { return std::string(test.param.name); });

TEST_F(ShareFixture, AClockSetBackLocksSharingForNoMoreThanABoostAndACoolDown) {
  build();
  press("shareFacebookButton");
  ASSERT_TRUE(app.facebook.finish(0, ""));
  app.clock.now -= 3600;  // the player sets the clock back an hour
  app.step();
  // The stored end now lies 3600 + 180 = 3780 seconds ahead, beyond the 180 a boost can have left,
  // so it is ignored instead of counted down.
  EXPECT_EQ(status(), kReadyText);
  EXPECT_TRUE(sharingEnabled());
}

// ----- Facebook -----

struct ResultCase {
  const char* name;
  int code;
  bool completes;
};
void PrintTo(const ResultCase& each, std::ostream* out) { *out << each.name; }

class FacebookResult : public ShareFixture, public ::testing::WithParamInterface<ResultCase> {};

// Presses the button, checks the parameters handed to Facebook and then delivers an answer. Codes
// 0 and 2 store an end 180 seconds ahead; code 1 stores nothing and brings up a message box
// instead.
TEST_P(FacebookResult, CompletesTheShareOnlyForCodes0And2) {
  const ResultCase& c = GetParam();
  build();
  press("shareFacebookButton");
  ASSERT_EQ(app.facebook.dialogs.size(), 1u);
  const platform::FacebookShare::Parameters& sent = app.facebook.dialogs[0];
  const std::string text = "Glacimo工廠好好玩喔！快點下載跟我一起玩！";
  EXPECT_EQ(sent.at("dialog"), "shareLink");
  EXPECT_EQ(sent.at("url"), Utils::SITE_URL);
  EXPECT_EQ(sent.at("link"), Utils::SITE_URL);
  for (const char* key : {"text", "description", "message", "caption"}) EXPECT_EQ(sent.at(key), text) << key;
  EXPECT_FALSE(sent.at("action_type").empty());
  EXPECT_FALSE(sent.at("preview_property_name").empty());

  ASSERT_TRUE(app.facebook.finish(c.code, "the answer"));
  EXPECT_TRUE(app.logged(std::to_string(c.code) + "|||the answer"));
  if (c.completes) {
    EXPECT_EQ(storedEnd(), std::to_string(app.clock.now + 180));
    EXPECT_TRUE(app.messageBox.shown.empty());
  } else {
    EXPECT_EQ(storedEnd(), "none");
    ASSERT_EQ(app.messageBox.shown.size(), 1u);
    EXPECT_EQ(app.messageBox.shown[0].message, "請先安裝 Facebook app");
    EXPECT_EQ(app.messageBox.shown[0].title, "找不到 Facebook");
  }
  // The buttons change with the next frame; a completed share disables them because its boost is
  // then running.
  app.step();
  EXPECT_EQ(sharingEnabled(), !c.completes);
  EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open after a share";
}

INSTANTIATE_TEST_SUITE_P(Share, FacebookResult,
                         ::testing::Values(ResultCase{"Completed", 0, true}, ResultCase{"NoFacebook", 1, false},
                                           ResultCase{"CompletedToo", 2, true}),
                         [](const ::testing::TestParamInfo<ResultCase>& test) { return std::string(test.param.name); });

// ----- LINE -----

TEST_F(ShareFixture, LineStartsTheBoostFiveSecondsLaterWithoutStoppingTheGame) {
  build();
  press("shareLineButton");
  // The call is recorded as class, method and JNI signature, where ()V means no arguments and no
  // result.
  ASSERT_EQ(app.host.calls, (std::vector<std::string>{"com/glacimo/factory/AppActivity.shareLine ()V"}));
  EXPECT_EQ(app.host.openHandles, 0) << "the class reference is released";
  EXPECT_TRUE(dialog->isWaitingForLine());
  const double started = app.stage().gameTime();
  app.run(2);
  press("shareLineButton");
  EXPECT_EQ(app.host.calls.size(), 1u) << "a second press during the wait is ignored";
  // 2 + 2.8 seconds stay just short of the five second wait, and the 0.3 below passes it. Had the
  // second press restarted the wait, it would last until about 7 seconds and nothing would be
  // stored in time.
  app.run(2.8f);
  EXPECT_EQ(storedEnd(), "none");
  EXPECT_TRUE(sharingEnabled());
  // The clock moves before the wait is over, so the stored end shows that the 180 seconds count
  // from the end of the wait and not from the press.
  app.clock.now += 5;
  app.run(0.3f);
  EXPECT_EQ(storedEnd(), std::to_string(app.clock.now + 180));
  EXPECT_FALSE(dialog->isWaitingForLine());
  EXPECT_EQ(app.clock.sleptMicroseconds, 0) << "frames ran all along";
  EXPECT_GT(app.stage().gameTime() - started, 5);
  app.step();
  EXPECT_EQ(status(), "加倍中\n還有3分0秒結束");
}

TEST_F(ShareFixture, LineWithoutTheHostMethodDoesNothing) {
  // The host offers one other method, so shareLine is not found. The 6 seconds run below go past
  // the five second wait, so a boost that started anyway would show in the store.
  app.host.offered = {"showGAD ()V"};
  build();
  press("shareLineButton");
  app.run(6);
  EXPECT_TRUE(app.host.calls.empty());
  EXPECT_FALSE(dialog->isWaitingForLine());
  EXPECT_EQ(storedEnd(), "none");
  EXPECT_TRUE(sharingEnabled());
}

// ----- Touches -----

TEST_F(ShareFixture, IsModalAndATouchOutsideItsBoxClosesIt) {
  int touchesBelow = 0;
  auto counter = std::make_unique<platform::TouchListener>();
  // Counts the touches that get past the dialog to its owner; returning false leaves them
  // unclaimed.
  counter->onTouchBegan = [&](platform::Touch&, platform::TouchEvent&) {
    ++touchesBelow;
    return false;
  };
  build();
  owner->addTouchListener(std::move(counter));
  app.tap({160, 240});
  EXPECT_TRUE(dialog->isVisible());
  // The box is centred on (160, 240) with half sizes of 125 and 100, so offsets of 124 and 99 fall
  // just inside it and 126 just outside.
  app.tap({160 + 124, 240 + 99});
  EXPECT_TRUE(dialog->isVisible()) << "inside the 250 x 200 rectangle";
  EXPECT_EQ(touchesBelow, 0);
  app.tap({160 + 126, 240});
  EXPECT_FALSE(dialog->isVisible());
  // The touch that closes the dialog is still swallowed; only the next one reaches the owner.
  EXPECT_EQ(touchesBelow, 0);
  app.tap({10, 10});
  EXPECT_EQ(touchesBelow, 1) << "a hidden dialog lets touches through";

  dialog->setVisible(true);
  press("shareCloseButton");
  EXPECT_FALSE(dialog->isVisible());
}

}  // namespace
