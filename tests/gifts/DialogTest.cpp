// The three gift dialogs: their layout, the coupon's scrolling content and
// its downloaded picture.
#include <string>

#include "GiftFixture.h"
#include "gifts/GiftBallDialog.h"
#include "gifts/GiftDialog.h"
#include "gifts/NoGiftDialog.h"
#include "platform/core/Label.h"
#include "platform/core/Sprite.h"
#include "platform/widgets/ScrollView.h"

namespace {

// Runs the three dialogs together in one scene and checks them by coordinates. A coupon goes in
// through show(), which sets its content and then plays the server's part by answering the picture
// request; the tests read the outcome back from the label, the scroll view and the sprite. The
// scene owns the dialogs and is itself handed to the stage, so the raw pointers hold only as long
// as that scene runs. Y grows upward, and both the description and the picture are placed by their
// top edge.
class Dialogs : public GiftFixture {
 protected:
  void SetUp() override {
    auto scene = platform::Scene::create();
    auto dialog = GiftDialog::create();
    auto balls = GiftBallDialog::create();
    auto noGift = NoGiftDialog::create();
    // A fatal failure in SetUp keeps the test body from running, so no test meets a null dialog.
    ASSERT_TRUE(dialog && balls && noGift);
    coupon = scene->addChild(std::move(dialog));
    ballDialog = scene->addChild(std::move(balls));
    noGiftDialog = scene->addChild(std::move(noGift));
    app.stage().runWithScene(std::move(scene));
  }

  // Shows a coupon and, unless width is 0, delivers its picture.
  void show(const std::string& description, const std::string& path, int width = 0, int height = 0) {
    // This has to come first: setting the content opens the picture request that the answer below
    // settles.
    coupon->setGiftContent(description, path);
    if (width > 0) {
      ASSERT_TRUE(answerPicture(std::string(kSite) + path, pngHeader(width, height)));
    }
  }
  float labelTop() { return coupon->descriptionLabel()->position().y; }
  float contentHeight() { return coupon->couponScroll()->innerContainerSize().height; }
  platform::Sprite* picture() { return coupon->couponSprite(); }

  GiftDialog* coupon = nullptr;
  GiftBallDialog* ballDialog = nullptr;
  NoGiftDialog* noGiftDialog = nullptr;
};

TEST_F(Dialogs, TheBallCountHasNoSeparators) {
  // Four digits is the shortest count in which a thousands separator would show.
  ballDialog->setBallCount(1234);
  EXPECT_EQ(app.find<platform::Label>("ballCountLabel")->string(), "1234粒");
}

TEST_F(Dialogs, TheLargestBallCountStaysBetweenThePicturesIceCreams) {
  platform::Rect background;
  for (platform::Node* child : ballDialog->children()) {
    if (child->name() == "background") background = child->worldBoundingBox();
  }
  // Stops the test when no usable background was found. The width also leaves more than 110 points
  // between the two margins of 45.
  ASSERT_GT(background.size.width, 200);
  auto* count = app.find<platform::Label>("ballCountLabel");
  // The ice creams stand in the picture's lower corners, 45 points wide each.
  for (int balls : {1, 99999, 21474836}) {
    ballDialog->setBallCount(balls);
    const platform::Rect shown = count->worldBoundingBox();
    EXPECT_GE(shown.minX(), background.minX() + 45 - 0.01f) << balls;
    EXPECT_LE(shown.maxX(), background.maxX() - 45 + 0.01f) << balls;
    EXPECT_NEAR(shown.midX(), background.midX(), 0.01f) << balls;
  }
  // Coming right after the eight-digit count, this shows that a label shrunk earlier returns to
  // full size.
  ballDialog->setBallCount(7);
  EXPECT_FLOAT_EQ(count->scaleX(), 1) << "a short count keeps its size";
}

TEST_F(Dialogs, AShortCouponFillsTheFixedContentWithThePictureOnTop) {
  // The picture is scaled to 200 points of width: 200 / 400 = 0.5, which makes it 100 high. With
  // its top at 300 it ends at 200, just where the description begins.
  show("one line", "/c.png", 400, 200);
  EXPECT_FLOAT_EQ(picture()->scaleX(), 0.5f);
  EXPECT_FLOAT_EQ(picture()->scaleY(), 0.5f);
  EXPECT_FLOAT_EQ(picture()->position().x, 100);
  EXPECT_FLOAT_EQ(picture()->position().y, 300);
  EXPECT_FLOAT_EQ(labelTop(), 200);
  EXPECT_FLOAT_EQ(coupon->descriptionLabel()->position().x, 0);
  // 310 points of content fit the 320-point window: nothing to scroll.
  EXPECT_FLOAT_EQ(coupon->couponScroll()->scrolledDistance(), 0);
  // A scroll request is cut to the range there is, which is zero here.
  coupon->couponScroll()->scrollBy(50);
  EXPECT_FLOAT_EQ(coupon->couponScroll()->scrolledDistance(), 0);
}

TEST_F(Dialogs, WithoutItsPictureTheDescriptionStandsAtTheTop) {
  show("one line", "/c.png");
  EXPECT_FLOAT_EQ(contentHeight(), 320);
  EXPECT_FLOAT_EQ(labelTop(), 315);
  EXPECT_FALSE(picture()->hasPicture());
  // A failed download must leave the text where it stood while waiting, 5 points below the top of
  // the 320-point content.
  ASSERT_TRUE(answerPicture(std::string(kSite) + "/c.png", "", false));
  EXPECT_FLOAT_EQ(labelTop(), 315);
}

TEST_F(Dialogs, ATallCouponGrowsItsContentAndScrolls) {
  std::string description;
  for (int line = 0; line < 30; ++line) description += "第" + std::to_string(line) + "行的優惠說明\n";
  show(description, "/tall.png", 200, 400);
  // The text height depends on the font, so it is measured and the expected layout derived from
  // it.
  const float text = coupon->descriptionLabel()->contentSize().height;
  // The height is cut to whole points. A text of 420.6 gives a total of 845, a label top of 425
  // and a picture top of 835; the picture ends at 435, and the text ends at 4.4.
  const int total = static_cast<int>(400 + 25 + text);
  EXPECT_FLOAT_EQ(contentHeight(), static_cast<float>(total));
  EXPECT_FLOAT_EQ(labelTop(), static_cast<float>(static_cast<int>(text) + 5));
  EXPECT_FLOAT_EQ(picture()->position().y, static_cast<float>(total - 10));
  // The picture stands clear above the text, 10 points over its top.
  const float pictureBottom = picture()->position().y - 400;
  EXPECT_FLOAT_EQ(pictureBottom - labelTop(), 10);
  EXPECT_GE(coupon->descriptionLabel()->position().y - text, 0) << "the text ends inside the content";
  // The content is over 425 points high in a 320-point window, so 100 lies within the scrolling
  // range and is not cut.
  coupon->couponScroll()->scrollBy(100);
  EXPECT_FLOAT_EQ(coupon->couponScroll()->scrolledDistance(), 100);
}

TEST_F(Dialogs, AnotherCouponKeepsThePreviousPictureUntilItsOwnArrives) {
  show("first", "/first.png", 400, 200);
  // The second request stays open here, so the checks below see the new text beside the old
  // picture.
  show("second", "/second.png");
  EXPECT_TRUE(picture()->hasPicture());
  EXPECT_EQ(picture()->frameName(), std::string(kSite) + "/first.png");
  EXPECT_EQ(coupon->descriptionLabel()->string(), "second");
  ASSERT_TRUE(answerPicture(std::string(kSite) + "/second.png", pngHeader(100, 100)));
  // The scale follows the new picture, 200 / 100 = 2, and does not keep the 0.5 of the first.
  EXPECT_FLOAT_EQ(picture()->scaleX(), 2);
}

TEST_F(Dialogs, BytesThatAreNoPictureEmptyTheCouponSprite) {
  show("first", "/first.png", 400, 200);
  show("second", "/second.png");
  // The request itself succeeds and only its bytes are unreadable. The sprite is then emptied, so
  // the first coupon's picture does not stay beside the second one's text.
  ASSERT_TRUE(answerPicture(std::string(kSite) + "/second.png", "GIF89a not really"));
  EXPECT_FALSE(picture()->hasPicture());
  EXPECT_TRUE(app.logged("is not a picture"));
}

TEST_F(Dialogs, CloseButtonsSitOnTheBackgroundCornersAndHideTheirDialog) {
  const std::vector<platform::Node*> dialogs{coupon, ballDialog, noGiftDialog};
  for (platform::Node* dialog : dialogs) {
    // One at a time: they overlap, as only one is ever shown.
    for (platform::Node* other : dialogs) other->setVisible(other == dialog);
    const platform::Rect background = dialog->childByName("background")->worldBoundingBox();
    platform::Node* close = dialog->childByName("closeButton");
    const platform::Rect button = close->worldBoundingBox();
    EXPECT_FLOAT_EQ(button.maxX(), background.maxX()) << dialog->className();
    EXPECT_FLOAT_EQ(button.maxY(), background.maxY()) << dialog->className();
    // 160 and 240 are the middle of the 320 x 480 test screen.
    EXPECT_FLOAT_EQ(background.midX(), 160) << dialog->className();
    EXPECT_FLOAT_EQ(background.midY(), 240) << dialog->className();
    // The tap goes to a point on the screen and not to the button itself, so it also shows that
    // the button can be reached there.
    app.tap(centreOf(close));
    EXPECT_FALSE(dialog->isVisible()) << dialog->className();
  }
  EXPECT_FLOAT_EQ(coupon->childByName("background")->worldBoundingBox().size.width, 240);
  EXPECT_FLOAT_EQ(coupon->childByName("background")->worldBoundingBox().size.height, 340);
}

}  // namespace
