/*
 * Starts the game from its host's settings and checks both outcomes of glacimoGame: an application
 * with an empty error, or no application and a reason. The server and fan page it sets live in
 * Utils, shared by the whole process, so the fixture notes the built-in values before a case runs
 * and restores them afterwards. A refused setting must leave both addresses as they were.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/GlacimoGame.h"
#include "platform/testing/TestApp.h"
#include "state/Utils.h"

namespace {

// Puts the built-in server and fan page back, whatever a case set.
class EntryPoint : public ::testing::Test {
 protected:
  void TearDown() override {
    Utils::forgetServer();
    Utils::setFacebookPage(builtInPage_);
  }
  // Copied while the fixture is built, before the test body can change the shared values. Reading
  // them later would compare a changed address with itself.
  const std::string builtInSite_ = Utils::SITE_URL;
  const std::string builtInPage_ = Utils::FACEBOOK_PAGE;
};

TEST_F(EntryPoint, NoSettingsGiveTheGameOnItsBuiltInAddresses) {
  GameStart game = glacimoGame({});
  ASSERT_NE(game.application, nullptr);
  EXPECT_EQ(game.error, "");
  EXPECT_EQ(glacimoSiteUrl(), builtInSite_);
  EXPECT_EQ(Utils::FACEBOOK_PAGE, builtInPage_);
}

TEST_F(EntryPoint, TheSettingsNameTheServerTheSharesLinkToAndTheFanPage) {
  GameStart game = glacimoGame({"http://127.0.0.1:8080/", "https://fans.example/glacimo"});
  ASSERT_NE(game.application, nullptr);
  // The slash at the end is dropped, so that paths beginning with a slash can be added to the
  // address.
  EXPECT_EQ(glacimoSiteUrl(), "http://127.0.0.1:8080");
  EXPECT_TRUE(Utils::hasServer());
  EXPECT_EQ(Utils::FACEBOOK_PAGE, "https://fans.example/glacimo");
}

TEST_F(EntryPoint, TheGameItMakesLaunchesOnTheHostsStage) {
  platform::TestApp app({720, 1280});
  ASSERT_TRUE(app.launch(glacimoGame({}).application));
  EXPECT_NE(app.find("splash"), nullptr);
}

struct RefusedCase {
  const char* name;
  GameSettings settings;
  std::string named;
};
// Shows a case by its name in GoogleTest's output.
void PrintTo(const RefusedCase& each, std::ostream* out) { *out << each.name; }

class RefusedSettings : public EntryPoint, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSettings, GiveNoGameAReasonNamingTheValueAndKeepTheBuiltInAddresses) {
  const GameStart game = glacimoGame(GetParam().settings);
  EXPECT_EQ(game.application, nullptr);
  EXPECT_NE(game.error.find("\"" + GetParam().named + "\""), std::string::npos) << game.error;
  EXPECT_EQ(glacimoSiteUrl(), builtInSite_);
  EXPECT_FALSE(Utils::hasServer());
  EXPECT_EQ(Utils::FACEBOOK_PAGE, builtInPage_);
}

INSTANTIATE_TEST_SUITE_P(
    EntryPoint, RefusedSettings,
    ::testing::Values(RefusedCase{"FtpServer", {"ftp://example.org", std::nullopt}, "ftp://example.org"},
                      RefusedCase{"ServerWithABlank", {"http://bad host", std::nullopt}, "http://bad host"},
                      RefusedCase{"FileFanPage", {std::nullopt, "file:///etc/passwd"}, "file:///etc/passwd"},
                      RefusedCase{"ScriptFanPage", {std::nullopt, "javascript:alert(1)"}, "javascript:alert(1)"}),
    [](const ::testing::TestParamInfo<RefusedCase>& refused) { return std::string(refused.param.name); });

}  // namespace
