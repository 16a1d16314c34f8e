/*
 * Feeds argument lists to parseCommandLine and checks the CommandLine that comes back. An accepted
 * list fills options. A refused one leaves options empty, with exit status 2 and an error that
 * names the culprit, while a request for help or the version also leaves options empty but exits
 * with 0. Single tests cover defaults, accepted forms and precedence, and a parameterised table
 * runs the refusals through one shared check. The last tests pass a third argument, the server
 * address taken from the environment, which counts when no --server flag is given.
 */
#include <gtest/gtest.h>

#include "platform/sdl/CommandLine.h"
#include "tests/support/TestSupport.h"

namespace platform {
namespace {

// The assets folder is a made-up path, so a result that holds it can only have taken it from this
// second argument. The third argument, the environment's server address, stays at its default
// here.
CommandLine parse(std::vector<std::string> arguments) { return parseCommandLine(arguments, "/default/assets"); }

TEST(CommandLine, DefaultsWithoutFlags) {
  const CommandLine result = parse({});
  // An ASSERT, not an EXPECT: the lines below dereference options, which is undefined when it is
  // empty. The streamed error tells why parsing failed.
  ASSERT_TRUE(result.options) << result.error;
  EXPECT_EQ(result.options->frame, (Size{720, 1280}));
  // zoom, like dataDir below, is an optional, so this checks that nothing was set rather than that
  // a value is zero.
  EXPECT_FALSE(result.options->zoom);
  EXPECT_FALSE(result.options->headless);
  EXPECT_FALSE(result.options->alwaysDraw);
  EXPECT_FALSE(result.options->saveEachTick);
  EXPECT_FALSE(result.options->verbose);
  EXPECT_FALSE(result.options->followWindow);
  EXPECT_FALSE(result.options->dataDir);
  EXPECT_EQ(result.options->assets, "/default/assets");
}

TEST(CommandLine, ReadsEveryFlag) {
  // The list starts at the first flag, without a program name. --headless is paired with --seconds
  // because the table of errors below refuses it alone, and --assets gets a real folder because a
  // nonexistent one is refused.
  const CommandLine result = parse({"--frame", "1080x1920", "--zoom", "0.25", "--data-dir", "/tmp/save", "--server",
                                    "http://localhost:8080", "--facebook-page", "https://fans.example/glacimo",
                                    "--headless", "--seconds", "12.5", "--script", "taps.txt", "--screenshot", "shot.png",
                                    "--seed", "42", "--dump-scene", "scene.json", "--frame-stats", "frames.txt", "--font", "/fonts/cjk.ttc:2", "--assets",
                                    GLACIMO_ASSETS_DIR, "--log-touches", "--always-draw", "--save-each-tick",
                                    "--verbose", "--follow-window", "--window-drawing", "renderer"});
  ASSERT_TRUE(result.options) << result.error;
  const DesktopOptions& options = *result.options;
  EXPECT_EQ(options.frame, (Size{1080, 1920}));
  EXPECT_FLOAT_EQ(*options.zoom, 0.25f);
  EXPECT_EQ(*options.dataDir, "/tmp/save");
  EXPECT_EQ(*options.server, "http://localhost:8080");
  EXPECT_EQ(*options.facebookPage, "https://fans.example/glacimo");
  EXPECT_TRUE(options.headless);
  EXPECT_DOUBLE_EQ(*options.seconds, 12.5);
  EXPECT_EQ(*options.script, "taps.txt");
  EXPECT_EQ(*options.screenshot, "shot.png");
  EXPECT_EQ(*options.seed, 42u);
  EXPECT_EQ(*options.sceneDump, "scene.json");
  EXPECT_EQ(*options.frameStats, "frames.txt");
  // The value "/fonts/cjk.ttc:2" is split at the colon: the path goes before it and face number 2
  // after it.
  EXPECT_EQ(options.font->path, "/fonts/cjk.ttc");
  EXPECT_EQ(options.font->faceIndex, 2);
  EXPECT_EQ(options.assets, GLACIMO_ASSETS_DIR);
  EXPECT_TRUE(options.logTouches);
  EXPECT_TRUE(options.alwaysDraw);
  EXPECT_TRUE(options.saveEachTick);
  EXPECT_TRUE(options.verbose);
  EXPECT_TRUE(options.followWindow);
  EXPECT_EQ(options.windowDrawing, WindowDrawing::Renderer);
  EXPECT_EQ(parse({"--window-drawing", "canvas"}).options->windowDrawing, WindowDrawing::Canvas);
  // windowDrawing is an optional too, so "not chosen" stays distinct from both Canvas and
  // Renderer.
  EXPECT_FALSE(parse({}).options->windowDrawing) << "unset, the window picks its drawing";
}

// The bad --frame comes first on purpose: parsing must not stop with status 2 before it has seen
// --version. With both requests present, help is the one reported.
TEST(CommandLine, VersionExitsWithZeroEvenBesideABadFlag) {
  const CommandLine result = parse({"--frame", "bad", "--version"});
  EXPECT_FALSE(result.options);
  EXPECT_TRUE(result.versionRequested);
  EXPECT_FALSE(result.helpRequested);
  // options is empty here just as after an error, so the exit status has to take the request into
  // account and not only whether options is set.
  EXPECT_EQ(result.exitStatus(), 0);
  EXPECT_TRUE(parse({"--version", "--help"}).helpRequested) << "help wins";
}

// The joined form must give the same result as two separate arguments. Flags that take no value
// refuse it, as the --headless=yes row below shows.
TEST(CommandLine, AcceptsFlagEqualsValue) {
  const CommandLine result = parse({"--frame=480x800", "--zoom=1"});
  ASSERT_TRUE(result.options) << result.error;
  EXPECT_EQ(result.options->frame, (Size{480, 800}));
  EXPECT_FLOAT_EQ(*result.options->zoom, 1.0f);
}

// A colon alone does not mark a face number. What follows it here is "name.ttf", which is no
// number, so the colon stays in the path and the face falls back to 0.
TEST(CommandLine, FontWithoutFaceNumberKeepsWholePath) {
  const CommandLine result = parse({"--font", "/fonts/odd:name.ttf"});
  ASSERT_TRUE(result.options) << result.error;
  EXPECT_EQ(result.options->font->path, "/fonts/odd:name.ttf");
  EXPECT_EQ(result.options->font->faceIndex, 0);
}

TEST(CommandLine, HelpExitsWithZero) {
  for (const char* flag : {"--help", "-h"}) {
    const CommandLine result = parse({"--frame", "bad", flag});
    EXPECT_FALSE(result.options);
    EXPECT_TRUE(result.helpRequested) << flag;
    EXPECT_EQ(result.exitStatus(), 0);
  }
  // Looks for the flag together with its placeholder, so dropping either from the usage text fails
  // the test.
  EXPECT_NE(usageText().find("--dump-scene FILE"), std::string::npos);
  EXPECT_NE(usageText().find("--frame-stats FILE"), std::string::npos);
}

struct BadCommandLine {
  std::vector<std::string> arguments;
  std::string named;  // what the message must mention
};
// googletest finds this overload through the namespace of its argument, so it must stay beside
// BadCommandLine. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadCommandLine& each, std::ostream* out) {
  for (const std::string& argument : each.arguments) *out << argument << " ";
}

class CommandLineErrors : public testing::TestWithParam<BadCommandLine> {};

// Runs once for each row of the table below. Checking helpRequested tells a refusal from a help
// request, since both leave options empty.
TEST_P(CommandLineErrors, NameTheFlagAndExitWithTwo) {
  const CommandLine result = parse(GetParam().arguments);
  EXPECT_FALSE(result.options);
  EXPECT_FALSE(result.helpRequested);
  EXPECT_EQ(result.exitStatus(), 2);
  EXPECT_NE(result.error.find(GetParam().named), std::string::npos) << result.error;
}

// Each row pairs arguments with text the error must contain. Numbers must be used up whole, so
// "720x1280px" and "7up" fail, and ports 0 and 65536 lie just outside the valid 1 to 65535. A lone
// --headless is answered with --seconds, the flag it lacks. "--data-dir=" shows that an empty
// value counts as none.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineErrors,
    testing::Values(BadCommandLine{{"--fly"}, "\"--fly\""}, BadCommandLine{{"--frame", "720"}, "--frame"},
                    BadCommandLine{{"--frame", "720x"}, "--frame"}, BadCommandLine{{"--frame", "0x1280"}, "--frame"},
                    BadCommandLine{{"--frame", "720x1280px"}, "--frame"}, BadCommandLine{{"--zoom", "0"}, "--zoom"},
                    BadCommandLine{{"--zoom", "big"}, "--zoom"}, BadCommandLine{{"--seconds", "-1"}, "--seconds"},
                    BadCommandLine{{"--seconds", "nan"}, "--seconds"}, BadCommandLine{{"--seed", "-3"}, "--seed"},
                    BadCommandLine{{"--seed", "7up"}, "--seed"}, BadCommandLine{{"--script"}, "--script needs a value"},
                    BadCommandLine{{"--data-dir="}, "--data-dir"}, BadCommandLine{{"--frame-stats="}, "--frame-stats"}, BadCommandLine{{"--headless=yes"}, "--headless"}, BadCommandLine{{"--always-draw=1"}, "--always-draw"}, BadCommandLine{{"--window-drawing", "opengl"}, "--window-drawing wants canvas or renderer"},
                    BadCommandLine{{"--headless"}, "--seconds"}, BadCommandLine{{"--font", ""}, "--font"},
                    BadCommandLine{{"--assets", "/nonexistent/art"}, "--assets"},
                    BadCommandLine{{"--assets", GLACIMO_ASSETS_DIR "/sd"}, "--assets"},
                    BadCommandLine{{"--script", GLACIMO_ASSETS_DIR}, "is a folder"},
                    BadCommandLine{{"--facebook-page", "file:///etc/passwd"}, "--facebook-page"},
                    BadCommandLine{{"--facebook-page", "javascript:alert(1)"}, "--facebook-page"},
                    BadCommandLine{{"--facebook-page", "www.facebook.com/page"}, "--facebook-page"},
                    BadCommandLine{{"--facebook-page", "https://"}, "--facebook-page"},
                    BadCommandLine{{"--facebook-page", "https://fans.example/a page"}, "--facebook-page"},
                    BadCommandLine{{"--facebook-page="}, "--facebook-page"},
                    BadCommandLine{{"--server", ""}, "--server"}, BadCommandLine{{"--server", "localhost:8080"}, "--server"},
                    BadCommandLine{{"--server", "http://bad_host"}, "--server"},
                    BadCommandLine{{"--server", "http://localhost:0"}, "--server"},
                    BadCommandLine{{"--server", "http://localhost:65536"}, "--server"},
                    BadCommandLine{{"--server=https://host/api"}, "--server"}),
    // Named by the flag and the case's place: some values are paths or addresses.
    [](const testing::TestParamInfo<BadCommandLine>& testCase) {
      // googletest requires distinct names within a suite, and several rows start with the same
      // flag, so the index is needed to tell them apart.
      return test_support::caseName(testCase.param.arguments.front() + " " + std::to_string(testCase.index));
    });

TEST(CommandLine, ServerComesFromTheFlagElseTheEnvironment) {
  const CommandLine fromVariable = parseCommandLine({}, "/a", "http://127.0.0.1:8080");
  ASSERT_TRUE(fromVariable.options) << fromVariable.error;
  EXPECT_EQ(*fromVariable.options->server, "http://127.0.0.1:8080");

  // The environment's text is no address at all, yet parsing succeeds: once the flag is given, the
  // variable is not even reported as bad.
  const CommandLine flagWins = parseCommandLine({"--server", "https://gifts.example"}, "/a", "not an address");
  ASSERT_TRUE(flagWins.options) << flagWins.error;
  EXPECT_EQ(*flagWins.options->server, "https://gifts.example");

  // An empty variable counts as unset, whereas an empty --server value is an error in the table
  // above.
  const CommandLine neither = parseCommandLine({}, "/a", "");
  ASSERT_TRUE(neither.options) << neither.error;
  EXPECT_FALSE(neither.options->server);
}

// Port 99999 is above 65535. The message must name the variable, because the user typed no
// --server flag to look for.
TEST(CommandLine, AnEnvironmentServerThatDoesNotParseIsNamed) {
  const CommandLine result = parseCommandLine({}, "/a", "http://localhost:99999");
  EXPECT_FALSE(result.options);
  EXPECT_EQ(result.exitStatus(), 2);
  EXPECT_NE(result.error.find("GLACIMO_SERVER"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace platform
