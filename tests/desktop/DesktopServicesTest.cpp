/*
 * Exercises the desktop build's services without a real browser or window. Where a service would
 * open a page, the test passes in a recording lambda or a FakeUrlOpener and compares the addresses
 * it collected as text. Results that must come later go through a MainThreadQueue, which the test
 * drains by hand in place of the frame loop. The touch tests build SDL events in memory and hand
 * them to touchSignalFor with a window size and a frame size. Each test builds its own objects, so
 * their order does not matter.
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
  // The scheme may be in capitals, and a port after the host is accepted.
  for (const char* good : {"http://glacimo.example", "https://glacimo.example/a?b=c", "HTTPS://x.y", "http://localhost:8080"}) {
    EXPECT_TRUE(isWebAddress(good)) << good;
  }
  // These fail for different reasons: another scheme, nothing between "://" and the path, a scheme
  // that merely starts with "http", or no scheme at all.
  for (const char* bad : {"", "file:///etc/passwd", "ftp://x.y", "javascript:alert(1)", "http://", "https:///path",
                          "httpx://a", "mailto:a@b.c", "/local/file"}) {
    EXPECT_FALSE(isWebAddress(bad)) << bad;
  }
}

TEST(WebAddress, EncodesQueryValues) {
  // A space becomes %20, not "+", and the separators ? = & are escaped so that they cannot end the
  // value they are part of.
  EXPECT_EQ(urlEncode("https://glacimo.example/a b?c=d&e"), "https%3A%2F%2Fglacimo.example%2Fa%20b%3Fc%3Dd%26e");
  EXPECT_EQ(urlEncode("AZaz09-._~"), "AZaz09-._~");
  // Escaping goes byte by byte: this one character is the three UTF-8 bytes E5 86 B0, so it gives
  // three escapes.
  EXPECT_EQ(urlEncode("冰"), "%E5%86%B0");
}

TEST(BrowserUrlOpener, RefusesAnythingButWebAddresses) {
  std::vector<std::string> launched;
  // The launcher accepts whatever it is given, so the false expected for the file address can come
  // only from the opener's own check, made before launching.
  BrowserUrlOpener opener([&](const std::string& url) {
    launched.push_back(url);
    return true;
  });
  EXPECT_TRUE(opener.openUrl("https://glacimo.example"));
  EXPECT_FALSE(opener.openUrl("file:///etc/passwd"));
  EXPECT_EQ(launched, std::vector<std::string>{"https://glacimo.example"});
}

TEST(DesktopHost, OffersShowGadAndShareLineOnly) {
  FakeUrlOpener opener;
  DesktopHost host(opener, "https://glacimo.example");
  // The signature is part of the lookup: "(I)V" takes an int, so it finds nothing even though
  // shareLine exists as "()V".
  EXPECT_EQ(host.findStaticMethod("AppActivity", "shareLine", "(I)V"), nullptr);
  EXPECT_EQ(host.findStaticMethod("AppActivity", "showBanner", "()V"), nullptr);

  auto advertisement = host.findStaticMethod("AppActivity", "showGAD", "()V");
  ASSERT_NE(advertisement, nullptr);
  advertisement->callVoid();
  // The method has to be found and callable, but calling it opens no page.
  EXPECT_TRUE(opener.opened.empty());

  auto line = host.findStaticMethod("AppActivity", "shareLine", "()V");
  ASSERT_NE(line, nullptr);
  line->callVoid();
  // The address given to the host's constructor travels as a query value, so its colon and slashes
  // arrive escaped.
  EXPECT_EQ(opener.opened,
            std::vector<std::string>{"https://social-plugins.line.me/lineit/share?url=https%3A%2F%2Fglacimo.example"});
}

TEST(BrowserFacebookShare, ReportsOnTheNextDrainWhetherABrowserTookThePage) {
  // Pairs the opener's answer with the code the callback must get: 0 when the page was taken, 1
  // when it was refused.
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
    // The link passed here must not show up in the opened address, which is built from the
    // constructor's address instead.
    share.dialog({{"link", "ignored"}}, [&](int code, const std::string& message) { results.emplace_back(code, message); });
    EXPECT_EQ(opener.opened,
              std::vector<std::string>{"https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fglacimo.example"});
    EXPECT_TRUE(results.empty()) << "the result waits for the frame loop";
    queue.drain();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].first, c.code);
    // The message is empty exactly when the browser took the page; a refusal has to carry some
    // text.
    EXPECT_EQ(results[0].second.empty(), c.browserTakes);
  }
}

TEST(MainThreadQueue, RunsInOrderAndLeavesNewPostsForTheNextDrain) {
  MainThreadQueue queue;
  std::vector<int> order;
  // The first task posts a third while the queue is being drained. That drain runs 1 and 2 and
  // stops with one task pending; the next runs 3. If a drain also ran what was posted during it, a
  // task that posts itself again would keep it from ever returning.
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

TEST(SilentAudio, HandsOutDistinctNonZeroIdentifiers) {
  SilentAudio audio;
  const auto first = audio.playEffect("Audio/buy_success.wav", false, 1, 0, 1);
  // The same file played again gets a new identifier, so a caller can tell the two sounds apart.
  const auto second = audio.playEffect("Audio/buy_success.wav", true, 1, 0, 1);
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, 0u);
  EXPECT_NE(first, second);
}

// The last argument names the mouse; passing SDL_TOUCH_MOUSEID marks an event that SDL made up
// from a finger.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.x = x;
  event.button.y = y;
  event.button.which = which;
  return event;
}

TEST(TouchInput, MapsTheLeftButtonThroughTheWindowZoom) {
  // A 720 x 1280 frame shown at half size.
  const Size window{360, 640};
  const Size frame{720, 1280};
  const auto began = touchSignalFor(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 90, 160), window, frame);
  ASSERT_TRUE(began);
  EXPECT_EQ(began->phase, TouchPhase::Began);
  // The frame has 720 / 360 = 2 pixels for each window point, so (90, 160) becomes (180, 320).
  EXPECT_EQ(began->framePixel, (Vec2{180, 320}));
  const auto ended = touchSignalFor(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 20), window, frame);
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->phase, TouchPhase::Ended);
  // Press and release share an identifier, which is what lets a receiver match the end of a touch
  // to its start.
  EXPECT_EQ(ended->id, began->id);

  EXPECT_FALSE(touchSignalFor(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1), window, frame));
  // SDL can report one finger both as a finger and as a mouse. Dropping the mouse copy keeps the
  // touch from counting twice.
  EXPECT_FALSE(touchSignalFor(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1, SDL_TOUCH_MOUSEID), window, frame));

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 100;
  motion.motion.y = 100;
  EXPECT_FALSE(touchSignalFor(motion, window, frame)) << "moving without the button is no touch";
  // A motion event holds a mask of the buttons held down, hence SDL_BUTTON_LMASK and not the
  // button number SDL_BUTTON_LEFT.
  motion.motion.state = SDL_BUTTON_LMASK;
  const auto moved = touchSignalFor(motion, window, frame);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->phase, TouchPhase::Moved);
  EXPECT_EQ(moved->framePixel, (Vec2{200, 200}));
}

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
    // Finger positions run from 0 to 1, so they scale by the frame alone: 0.5 * 720 = 360 and 0.25
    // * 1280 = 320.
    EXPECT_EQ(signal->framePixel, (Vec2{360, 320}));
    EXPECT_NE(signal->id, 0) << "fingers never share the mouse's identifier";
  }
}

}  // namespace
}  // namespace platform
