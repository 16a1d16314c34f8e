#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "gifts/GiftProtocol.h"
#include "platform/core/Geometry.h"
#include "platform/core/Scene.h"

namespace platform {
class Button;
class Label;
class Sprite;
class Texture;
class Touch;
struct TouchEvent;
}  // namespace platform

class GiftBallDialog;
class GiftDialog;
class NoGiftDialog;

// The gift screen: a calendar of 30 day cells backed by the game server,
// with the month title, arrows to the months before and after, and the
// server's banner above it. Tapping today's cell claims today's gift;
// tapping a day with a record shows that gift again in its dialog.
class GiftLayer : public platform::Layer {
 public:
  // A new gift screen that has sent its first requests, or null when its art is missing.
  static std::unique_ptr<GiftLayer> create();
  ~GiftLayer() override;
  bool init() override;

  // Asks the server for the records of the month monthOffset names.
  void updateMonthCal();
  // Redraws the month title and the 30 cells from the records and the local date.
  void displayMonthCal();
  // The action of day cell index (0..29): claims today's gift, or shows the cell's record.
  void clickDate(int index);
  // Opens the dialog that fits the record of day index + 1; nothing for a day without one.
  void showGift(int index);
  // Opens the banner's link when the touch is on the shown banner; never swallows.
  bool touchBegan(platform::Touch& touch, platform::TouchEvent& event);
  void touchEnded(platform::Touch& touch, platform::TouchEvent& event);

  int monthOffset() const { return monthOffset_; }
  const MonthGifts& dayGifts() const { return dayGifts_; }
  const std::string& bannerLink() const { return bannerLink_; }
  int bannerHeight() const { return bannerHeight_; }
  platform::Button* dayButton(int index) const { return dayButtons_[static_cast<std::size_t>(index)]; }
  GiftDialog* giftDialog() const { return giftDialog_; }
  NoGiftDialog* noGiftDialog() const { return noGiftDialog_; }
  GiftBallDialog* giftBallDialog() const { return giftBallDialog_; }
  const char* className() const override { return "GiftLayer"; }

 private:
  // Building the screen, top to bottom.
  platform::Rect addCalendarFrame();
  float addDateBarAndBanner(const platform::Rect& monthBackground);
  bool addDayCells(const platform::Rect& monthBackground);
  bool addLogoAndArrows(const platform::Rect& monthBackground, float dateBarHeight);
  bool addDialogs();
  // The first requests: the banner, then the identity or this month's records.
  void contactServer();
  // Asks the server for a new identity; its reply replaces the stored one.
  void requestIdentity();
  // The server does not know the identity: asks for a new one, once a run.
  void renewIdentity();
  // The stored identity, or the empty text when what is stored is no identity.
  static std::string storedIdentity();

  // Reply handlers; each ignores a reply the game cannot use.
  void identityArrived(const std::vector<char>& body);
  void monthArrived(const std::vector<char>& body);
  // day is the local date the claim was sent on, as the save remembers it.
  void claimArrived(int index, const std::string& day, const std::vector<char>& body);
  void claimRefused(const ClaimReply& reply);
  void bannerArrived(const std::vector<char>& body);
  void bannerPictureArrived(std::shared_ptr<platform::Texture> texture);
  // Sends a request whose successful reply goes to handle while this layer lives.
  void send(const std::string& url, std::function<void(const std::vector<char>&)> handle);
  // The picture a cell shows for its record (or none) today.
  std::string cellPicture(int index, int today) const;

  // The stage's layout area, which the screen is laid out in.
  platform::Rect area_;
  GiftDialog* giftDialog_ = nullptr;
  NoGiftDialog* noGiftDialog_ = nullptr;
  GiftBallDialog* giftBallDialog_ = nullptr;
  std::array<platform::Button*, kCalendarDays> dayButtons_{};
  std::string bannerLink_;
  int bannerHeight_ = 0;
  int monthOffset_ = 0;
  MonthGifts dayGifts_;
  // Whether this run has asked for a new identity because the server did not know the stored one.
  bool identityRenewed_ = false;
  platform::Label* monthLabel_ = nullptr;
  platform::Sprite* bannerSprite_ = nullptr;
  // Replies arrive only while the layer lives.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};
