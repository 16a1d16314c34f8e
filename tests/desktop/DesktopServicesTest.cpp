/*
 * Exercises the desktop versions of services the game calls: opening web pages, sharing, looking
 * up host methods, deferred callbacks, audio identifiers and pointer input. Fakes and recording
 * lambdas take the place of a real browser, so the tests compare the addresses that would have
 * been opened. Results that must wait for the frame loop go through a MainThreadQueue and appear
 * only after drain. The input tests build SDL events by hand and check how window positions become
 * frame pixels, including when bars surround the frame.
 */
#include <gtest/gtest.h>

#include "platform/sdl/BrowserFacebookShare.h"
#include "platform/sdl/BrowserUrlOpener.h"
#include "platform/sdl/DesktopHost.h"
#include "platform/sdl/MainThreadQueue.h"
#include "platform/sdl/SilentAudio.h"
#include "platform/sdl/TouchInput.h"
#include "platform/services/WebAddress.h"
#include "platform/testing/FakeNetwork.h"

namespace platform {
namespace {

TEST(WebAddress, OnlyHttpAndHttpsWithAHost) {
  for (const char* good : {"http://glacimo.example", "https://glacimo.example/a?b=c", "HTTPS://x.y", "http://localhost:8080"}) {
    EXPECT_TRUE(isWebAddress(good)) << good;
  }
  for (const char* bad : {"", "file:///etc/passwd", "ftp://x.y", "javascript:alert(1)", "http://", "https:///path",
                          "httpx://a", "mailto:a@b.c", "/local/file"}) {
    EXPECT_FALSE(isWebAddress(bad)) << bad;
  }
}

// Letters, digits and - . _ ~ pass unchanged, and everything else tried here is escaped byte by
// byte. A space becomes %20, not a plus sign, and the one Chinese character becomes three escapes,
// one for each of its UTF-8 bytes.
TEST(WebAddress, EncodesQueryValues) {
  EXPECT_EQ(urlEncode("https://glacimo.example/a b?c=d&e"), "https%3A%2F%2Fglacimo.example%2Fa%20b%3Fc%3Dd%26e");
  EXPECT_EQ(urlEncode("AZaz09-._~"), "AZaz09-._~");
  EXPECT_EQ(urlEncode("冰"), "%E5%86%B0");
}

TEST(BrowserUrlOpener, RefusesAnythingButWebAddresses) {
  std::vector<std::string> launched;
  // The launcher is handed in, so the test records addresses instead of starting a browser. Its
  // return value becomes the result of openUrl.
  BrowserUrlOpener opener([&](const std::string& url) {
    launched.push_back(url);
    return true;
  });
  EXPECT_TRUE(opener.openUrl("https://glacimo.example"));
  EXPECT_FALSE(opener.openUrl("file:///etc/passwd"));
  // One entry only: the file address was turned down before the launcher was called.
  EXPECT_EQ(launched, std::vector<std::string>{"https://glacimo.example"});
}

TEST(DesktopHost, OffersShowGadAndShareLineOnly) {
  FakeUrlOpener opener;
  DesktopHost host(opener, "https://glacimo.example");
  // Methods are looked up by class, name and JNI signature together. "(I)V" takes an int, so it
  // does not match shareLine, which is offered as "()V".
  EXPECT_EQ(host.findStaticMethod("AppActivity", "shareLine", "(I)V"), nullptr);
  EXPECT_EQ(host.findStaticMethod("AppActivity", "showBanner", "()V"), nullptr);

  auto advertisement = host.findStaticMethod("AppActivity", "showGAD", "()V");
  ASSERT_NE(advertisement, nullptr);
  advertisement->callVoid();
  // showGAD can be called but opens no page. Checking this before shareLine also means that the
  // address found below comes from shareLine alone.
  EXPECT_TRUE(opener.opened.empty());

  auto line = host.findStaticMethod("AppActivity", "shareLine", "()V");
  ASSERT_NE(line, nullptr);
  line->callVoid();
  EXPECT_EQ(opener.opened,
            std::vector<std::string>{"https://social-plugins.line.me/lineit/share?url=https%3A%2F%2Fglacimo.example"});
}

// A browser that takes the page gives code 0 and an empty message; one that refuses gives code 1
// and some text.
TEST(BrowserFacebookShare, ReportsOnTheNextDrainWhetherABrowserTookThePage) {
  struct Case {
    bool browserTakes;
    int code;
  };
  for (const Case c : {Case{true, 0}, Case{false, 1}}) {
    FakeUrlOpener opener;
    opener.accepts = c.browserTakes;
    MainThreadQueue queue;
    BrowserFacebookShare share(opener, queue, "https://glacimo.example");
    std::vector<std::pair<int, std::string>> results;
    // The link passed here must not reach the browser: the shared page is the one given to the
    // constructor, escaped as a query value.
    share.dialog({{"link", "ignored"}}, [&](int code, const std::string& message) { results.emplace_back(code, message); });
    EXPECT_EQ(opener.opened,
              std::vector<std::string>{"https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fglacimo.example"});
    EXPECT_TRUE(results.empty()) << "the result waits for the frame loop";
    // The callback runs inside drain, never inside dialog, so callers need not expect to be
    // re-entered while they are still opening the dialog.
    queue.drain();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].first, c.code);
    EXPECT_EQ(results[0].second.empty(), c.browserTakes);
  }
}

// A task posted by a running task waits for the next drain. If drain kept going until the queue
// was empty, a task that posts itself again would never let the frame finish.
TEST(MainThreadQueue, RunsInOrderAndLeavesNewPostsForTheNextDrain) {
  MainThreadQueue queue;
  std::vector<int> order;
  queue.post([&] {
    order.push_back(1);
    queue.post([&] { order.push_back(3); });
  });
  queue.post([&] { order.push_back(2); });
  queue.drain();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(queue.pending(), 1u);
  queue.drain();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// The same file is played twice, so identifiers must belong to each playing and not to the path.
TEST(SilentAudio, HandsOutDistinctNonZeroIdentifiers) {
  SilentAudio audio;
  const auto first = audio.playEffect("Audio/buy_success.wav", false, 1, 0, 1);
  const auto second = audio.playEffect("Audio/buy_success.wav", true, 1, 0, 1);
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, 0u);
  EXPECT_NE(first, second);
}

// SDL_Event is a union whose members all begin with type, so filling in the button fields leaves
// the type intact. The default for which stands for an ordinary mouse.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  event.button.which = which;
  return event;
}

// The scale is 720 / 360 = 2, so a click at (90, 160) lands on frame pixel (180, 320). Press and
// release must carry the same id, or the release could not be matched to its touch.
TEST(TouchInput, MapsTheLeftButtonThroughTheWindowZoom) {
  // A 720 x 1280 frame shown at half size.
  const Size window{360, 640};
  const Size frame{720, 1280};
  const auto began = touchSignalFor(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 90, 160), window, frame);
  ASSERT_TRUE(began);
  EXPECT_EQ(began->phase, TouchPhase::Began);
  EXPECT_EQ(began->framePixel, (Vec2{180, 320}));
  const auto ended = touchSignalFor(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20), window, frame);
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->phase, TouchPhase::Ended);
  EXPECT_EQ(ended->id, began->id);

  EXPECT_FALSE(touchSignalFor(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1), window, frame));
  // SDL also sends made-up mouse events for finger touches, marked with SDL_TOUCH_MOUSEID. They
  // must be dropped, or one tap would count twice.
  EXPECT_FALSE(touchSignalFor(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID), window, frame));

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 100;
  motion.motion.y = 100;
  EXPECT_FALSE(touchSignalFor(motion, window, frame)) << "moving without the button is no touch";
  // Motion counts as a touch only while the left button is held, which SDL reports in this mask.
  motion.motion.state = SDL_BUTTON_LMASK;
  const auto moved = touchSignalFor(motion, window, frame);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->phase, TouchPhase::Moved);
  EXPECT_EQ(moved->framePixel, (Vec2{200, 200}));
}

struct WindowShape {
  const char* name;
  Size window;
  Vec2 click;          // in the window
  Vec2 expectedPixel;  // of the 720 x 1280 frame
};
void PrintTo(const WindowShape& each, std::ostream* out) { *out << each.name; }

class ResizedWindow : public testing::TestWithParam<WindowShape> {};

// The frame is drawn whole and centred: a click lands on the frame pixel drawn under it.
TEST_P(ResizedWindow, AClickLandsOnTheFramePixelShownUnderIt) {
  const WindowShape& shape = GetParam();
  const Size frame{720, 1280};
  const auto began = touchSignalFor(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, static_cast<int>(shape.click.x),
                                                static_cast<int>(shape.click.y)),
                                    shape.window, frame);
  ASSERT_TRUE(began);
  EXPECT_NEAR(began->framePixel.x, shape.expectedPixel.x, 1e-3);
  EXPECT_NEAR(began->framePixel.y, shape.expectedPixel.y, 1e-3);

  // The same spot as a finger event. SDL gives finger positions as fractions of the whole window,
  // bars included, so 410 of 1000 becomes 0.41. The wider tolerance below allows for rounding in
  // that division.
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.x = shape.click.x / shape.window.width;
  finger.tfinger.y = shape.click.y / shape.window.height;
  const auto touched = touchSignalFor(finger, shape.window, frame);
  ASSERT_TRUE(touched);
  EXPECT_NEAR(touched->framePixel.x, shape.expectedPixel.x, 1e-2);
  EXPECT_NEAR(touched->framePixel.y, shape.expectedPixel.y, 1e-2);
}

// In the Wide row the scale is the smaller of 1000 / 720 and 640 / 1280, which is 0.5. The frame
// is then 360 wide with (1000 - 360) / 2 = 320 on each side, and x = 410 gives (410 - 320) / 0.5 =
// 180. A click in the left bar gives (160 - 320) / 0.5 = -320: positions outside the frame are
// passed on, not clamped.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ResizedWindow,
    testing::Values(
        // Half size: no bars.
        WindowShape{"Zoomed", {360, 640}, {90, 160}, {180, 320}},
        // Wider than the frame: bars of 320 beside a frame shown at half size.
        WindowShape{"Wide", {1000, 640}, {320 + 90, 160}, {180, 320}},
        WindowShape{"WideLeftBar", {1000, 640}, {160, 160}, {-320, 320}},
        // Taller: bars of 100 above and below a frame shown at a quarter.
        WindowShape{"Tall", {180, 520}, {90, 100 + 80}, {360, 320}}),
    [](const testing::TestParamInfo<WindowShape>& shape) { return std::string(shape.param.name); });

TEST(TouchInput, AWheelIsAScrollAtTheMouseInEitherDirection) {
  const Size window{1000, 640};
  const Size frame{720, 1280};
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -2;
  // y and preciseY differ on purpose: the expected -1.5 shows that the precise value is the one
  // used.
  wheel.wheel.preciseY = -1.5f;  // a touchpad's two fingers give fractions
  const auto down = wheelSignalFor(wheel, {320 + 90, 160}, window, frame);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->framePixel, (Vec2{180, 320}));
  EXPECT_FLOAT_EQ(down->notches, -1.5f);
  // SDL sets this when the system reports scrolling reversed, so the sign is turned back and -1.5
  // becomes 1.5.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_FLOAT_EQ(wheelSignalFor(wheel, {0, 0}, window, frame)->notches, 1.5f) << "natural scrolling";
  // y is still -2 here, yet no signal may come out, since only preciseY decides.
  wheel.wheel.preciseY = 0;
  EXPECT_FALSE(wheelSignalFor(wheel, {0, 0}, window, frame)) << "a sideways scroll only";
  EXPECT_FALSE(touchSignalFor(wheel, window, frame)) << "a wheel is no touch";
  EXPECT_FALSE(wheelSignalFor(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1), {0, 0}, window, frame));
}

// The window has the frame's proportions, so there are no bars and the fractions apply directly:
// 0.5 * 720 = 360 and 0.25 * 1280 = 320.
TEST(TouchInput, FingersUseNormalisedPositions) {
  const Size frame{720, 1280};
  for (const auto& [type, phase] : {std::pair{SDL_FINGERDOWN, TouchPhase::Began}, std::pair{SDL_FINGERMOTION, TouchPhase::Moved},
                                   std::pair{SDL_FINGERUP, TouchPhase::Ended}}) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = 3;
    event.tfinger.x = 0.5f;
    event.tfinger.y = 0.25f;
    const auto signal = touchSignalFor(event, {360, 640}, frame);
    ASSERT_TRUE(signal);
    EXPECT_EQ(signal->phase, phase);
    EXPECT_EQ(signal->framePixel, (Vec2{360, 320}));
    EXPECT_NE(signal->id, 0) << "fingers never share the mouse's identifier";
  }
}

}  // namespace
}  // namespace platform
