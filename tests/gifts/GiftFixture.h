#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "gifts/GiftLayer.h"
#include "platform/bignum/BigNumber.h"
#include "platform/core/Label.h"
#include "platform/core/Scene.h"
#include "platform/core/Stage.h"
#include "platform/testing/TestApp.h"
#include "platform/widgets/Button.h"
#include "state/GameData.h"
#include "state/StoredNumber.h"
#include "state/Utils.h"

// The first bytes of a PNG picture: enough for the test loader to know its size.
inline std::string pngHeader(int width, int height) {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  bytes += std::string("\0\0\0\x0dIHDR", 8);
  for (const int value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
  }
  return bytes + std::string(5, '\0');
}

// A records entry of day `day` of January 2026.
inline std::string entry(int day, const std::string& gift, int addScore = 0) {
  return R"({"date": "2026-01-)" + std::to_string(day) + R"(", "add_score": )" + std::to_string(addScore) +
         R"(, "gift": )" + gift + "}";
}
inline const std::string kIceCream = R"({"image_url": "", "description": "", "gift_type": "icecream"})";
inline std::string coupon(const std::string& path, const std::string& description = "half price") {
  return R"({"image_url": ")" + path + R"(", "description": ")" + description + R"(", "gift_type": "coupon"})";
}

// The gift screen on a 320 x 480 screen of its own (design points = pixels,
// the "sd" art), pointed at a made-up server whose replies the test gives
// through the fake HTTP client. The date is 12 January 2026 unless a test moves it.
class GiftFixture : public ::testing::Test {
 protected:
  static constexpr const char* kSite = "http://gifts.test";

  explicit GiftFixture(platform::Size frame = {320, 480}) : app(frame) {
    app.stage().setContentScaleFactor(1);
    app.stage().resources().setSearchPaths({"sd"});
    for (const char* sheet : {"background.plist", "foreground.plist", "sprites.plist"}) {
      app.stage().spriteFrames().addSpriteFramesWithFile(sheet);
    }
    Utils::setServer(kSite);
    setDate(2026, 1, 12);
  }
  ~GiftFixture() override { Utils::forgetServer(); }

  // Builds the screen, shown, in a scene of its own; again, it is the game started again on the same save.
  void build() {
    auto scene = platform::Scene::create();
    auto layer = GiftLayer::create();
    ASSERT_NE(layer, nullptr);
    gifts = scene->addChild(std::move(layer), 0, "giftLayer");
    app.stage().runWithScene(std::move(scene));
    // A scene that replaces another one runs from the next frame.
    app.step();
  }
  // Builds the screen for a player who has an identity already and answers its first month.
  void buildWithMonth(const std::string& records, const std::string& udid = "player-1") {
    app.store.setString(GameData::KEY_UDID, udid);
    build();
    ASSERT_TRUE(answer("records.json", R"({"data": [)" + records + "]}"));
  }

  void setDate(int year, int month, int day) {
    std::tm date{};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day;
    date.tm_hour = 12;
    app.clock.now = timegm(&date);
  }

  // Answers the oldest open request for an endpoint under the API; false when none waits.
  bool answer(const std::string& endpoint, const std::string& body, bool succeeded = true) {
    return app.http.answer(std::string(kSite) + "/api/v1/" + endpoint, succeeded, body);
  }
  bool answerPicture(const std::string& url, const std::string& bytes, bool succeeded = true) {
    return app.http.answer(url, succeeded, bytes);
  }
  std::vector<std::string> pending() const { return app.http.pendingUrls(); }
  bool pendingStartsWith(const std::string& endpoint) const {
    for (const std::string& url : pending()) {
      if (url.rfind(std::string(kSite) + "/api/v1/" + endpoint, 0) == 0) return true;
    }
    return false;
  }

  void setBalance(const platform::BigNumber& hundredths) {
    writeStoredNumber(app.store, GameData::KEY_TOTAL_BALL, hundredths);
  }
  platform::BigNumber balance() { return readStoredNumber(app.store, GameData::KEY_TOTAL_BALL); }

  std::string cellPicture(int index) { return gifts->dayButton(index)->shownPictureName(); }
  // Taps a cell in the middle of its picture.
  void tapCell(int index) { app.tap(centreOf(gifts->dayButton(index))); }
  static platform::Vec2 centreOf(const platform::Node* node) {
    const platform::Rect box = node->worldBoundingBox();
    return {box.midX(), box.midY()};
  }
  std::string title() { return app.find<platform::Label>("monthLabel")->string(); }

  platform::TestApp app;
  GiftLayer* gifts = nullptr;
};
