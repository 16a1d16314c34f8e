#include "social/InfoLayer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Label.h"
#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Services.h"
#include "platform/services/UrlOpener.h"
#include "platform/widgets/Button.h"
#include "state/GameData.h"
#include "state/StoredNumber.h"
#include "state/Utils.h"
#include "ui/ScreenPanel.h"

namespace {

constexpr platform::Color3B kTextColour{255, 255, 0};
constexpr float kFontSize = 10;
// Row titles start this far left of the row panel's centre; figures end this far right of the panel's centre.
constexpr float kRowInset = 95;
// The least room between a title and a figure that stays on the title's line.
constexpr float kTitleGap = 4;

enum class Shown { Text, Balls, Count };

struct Row {
  const char* title;
  const char* key;
  Shown shown;
};

constexpr std::array<Row, InfoLayer::ROW_COUNT> kRows{{
    {"冰淇淋誕生時間:", GameData::KEY_FIRST_RECORD, Shown::Text},
    {"所持冰淇淋最高數量:", GameData::KEY_MAX_BALL, Shown::Balls},
    {"冰淇淋生產數量:", GameData::KEY_AUTO_BALL, Shown::Balls},
    {"點擊生產的冰淇淋數量:", GameData::KEY_CLICK_BALL, Shown::Balls},
    {"機械壞掉而扣減的冰淇淋數目:", GameData::KEY_DISMISS_BALL, Shown::Balls},
    {"機械損壞次數:", GameData::KEY_ERROR_COUNT, Shown::Count},
    {"修理機械次數:", GameData::KEY_FIX_COUNT, Shown::Count},
}};

// What a row's figure is made from: the stored text (with the default a
// missing entry reads as) or the count, so an unchanged entry is not parsed and
// laid out again.
std::string sourceText(const platform::KeyValueStore& store, const Row& row) {
  switch (row.shown) {
    case Shown::Text:
      return store.getString(row.key, "");
    case Shown::Balls:
      return store.getString(row.key, "0");
    case Shown::Count:
      return std::to_string(store.getInteger(row.key));
  }
  return {};
}

// Whole balls of a count in hundredths written as plain digits, without
// parsing it: the hundredths dropped, as the number divided by 100 would
// show. Two figures change at every tick.
std::optional<std::string> wholeBallsOfDigits(std::string_view hundredths) {
  if (hundredths.empty() || hundredths.size() > MOST_STORED_DIGITS) return std::nullopt;
  if (!std::all_of(hundredths.begin(), hundredths.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  const std::size_t firstDigit = std::min(hundredths.find_first_not_of('0'), hundredths.size());
  const std::string_view significant = hundredths.substr(firstDigit);
  if (significant.size() <= 2) return "0";
  return std::string(significant.substr(0, significant.size() - 2));
}

// A row's figure as the player sees it, from its source text: counts in whole
// balls (hundredths dropped), without separators.
std::string figureText(const platform::KeyValueStore& store, const Row& row, const std::string& source) {
  if (row.shown != Shown::Balls) return source;
  if (auto whole = wholeBallsOfDigits(source)) return std::move(*whole);
  // Anything else reads as the store's numbers do, damaged text logged once.
  return (readStoredNumber(store, row.key) / 100).toString();
}

std::unique_ptr<platform::Label> yellowLabel(const std::string& text) {
  auto label = platform::Label::createWithSystemFont(text, kFontSize);
  label->setColor(kTextColour);
  return label;
}

float widthOf(const platform::Node& node) { return node.contentSize().width * node.scaleX(); }
float heightOf(const platform::Node& node) { return node.contentSize().height * node.scaleY(); }

}  // namespace

std::unique_ptr<InfoLayer> InfoLayer::create() { return platform::makeNode<InfoLayer>(); }

InfoLayer::~InfoLayer() = default;

bool InfoLayer::init() {
  if (!Layer::init()) return false;
  platform::Stage& stage = platform::Stage::current();
  area_ = stage.layoutRect();
  addPanels();
  addRows();
  addLinkAndLogo();
  scheduleUpdate();
  return true;
}

void InfoLayer::addPanels() {
  // The panel's lower edge lies 60 above the bottom of the layout area.
  panelCentre_ = {area_.midX(), area_.minY() + 60 + 180};
  rowPanelCentre_ = panelCentre_ + platform::Vec2{0, -25};
  if (auto panel = makeScreenPanel("bg_info_container.png")) addChild(std::move(panel), 0, "infoPanel");
  if (auto title = platform::Sprite::createWithSpriteFrameName("info_title_info.png")) {
    title->setPosition(panelCentre_ + platform::Vec2{-70, 140});
    // On short screens (3:4) the logo comes down over the panel; the screen's title stays on top of it.
    addChild(std::move(title), 1, "infoTitle");
  }
  if (auto rowPanel = platform::NineSliceSprite::createWithSpriteFrameName("tool_row_bg.png")) {
    rowPanel->setContentSize({220, 280});
    rowPanel->setPosition(rowPanelCentre_);
    addChild(std::move(rowPanel), 0, "infoRowPanel");
  }
}

void InfoLayer::addRows() {
  for (std::size_t row = 0; row < kRows.size(); ++row) {
    const std::string name = "infoRow" + std::to_string(row + 1);
    titleLabels_[row] = addChild(yellowLabel(kRows[row].title), 0, name + "Title");
    auto value = yellowLabel("");
    value->setAnchorPoint({1, 0.5f});
    valueLabels_[row] = addChild(std::move(value), 0, name + "Value");
  }
}

void InfoLayer::addLinkAndLogo() {
  if (auto link = platform::Button::create("info_link_img.png", "", "", platform::PictureSource::File)) {
    link->setAnchorPoint({0.5f, 1});
    link->addClickEventListener(
        [](platform::Widget*) { platform::services().urlOpener().openUrl(Utils::FACEBOOK_PAGE); });
    link_ = addChild(std::move(link), 0, "infoLink");
  }
  if (auto logo = platform::Sprite::createWithSpriteFrameName("game_bg_logo.png")) {
    // The logo hangs from the top of the layout area, as on the production screen.
    logo->setPosition(area_.midX(), area_.maxY() - logo->contentSize().height / 2);
    logo->setScale(0.8f);
    addChild(std::move(logo), 0, "infoLogo");
  }
  layoutRows();
}

void InfoLayer::update(float) { update_disp(); }

void InfoLayer::update_disp() {
  refreshFigures();
  // Laying the rows out measures the figures with the font: a hidden screen
  // does it once it shows again, at its first frame or drawing.
  if (rowsUnlaid_ && isVisibleOnScreen()) layoutRows();
}

void InfoLayer::visit(platform::Renderer& renderer, const platform::Transform& parentToWorld,
                      std::uint8_t parentOpacity) {
  if (rowsUnlaid_ && isVisible()) layoutRows();
  Layer::visit(renderer, parentToWorld, parentOpacity);
}

void InfoLayer::refreshFigures() {
  const platform::KeyValueStore& store = platform::services().store();
  // Every figure comes from the store: unchanged, it shows what it showed.
  if (!watch_.changed(store)) return;
  for (std::size_t row = 0; row < kRows.size(); ++row) {
    std::string source = sourceText(store, kRows[row]);
    if (shownSources_[row] == source) continue;
    valueLabels_[row]->setString(figureText(store, kRows[row], source));
    shownSources_[row] = std::move(source);
    rowsUnlaid_ = true;
  }
}

void InfoLayer::layoutRows() {
  rowsUnlaid_ = false;
  const float titleLeft = rowPanelCentre_.x - kRowInset;
  const float figureRight = panelCentre_.x + kRowInset;
  float centreY = rowPanelCentre_.y + 120 - heightOf(*titleLabels_[0]) / 2;
  float lineBelow = 0;  // the height of the previous row's figure when it took a line of its own
  for (std::size_t row = 0; row < kRows.size(); ++row) {
    if (row > 0) centreY -= heightOf(*titleLabels_[row - 1]) + lineBelow;
    platform::Label& title = *titleLabels_[row];
    platform::Label& value = *valueLabels_[row];
    title.setPosition(titleLeft + widthOf(title) / 2, centreY);
    value.setScale(1);
    lineBelow = 0;
    if (widthOf(value) <= figureRight - (titleLeft + widthOf(title)) - kTitleGap) {
      value.setPosition(figureRight, centreY);
      continue;
    }
    // Too wide to share the title's line: a line of its own, shrunk only when even the whole row is too narrow.
    value.setScale(std::min(1.0f, (figureRight - titleLeft) / widthOf(value)));
    lineBelow = heightOf(value);
    value.setPosition(figureRight, centreY - heightOf(title) / 2 - lineBelow / 2);
  }
  // The link's top edge lies 20 below the last row.
  if (link_) link_->setPosition(panelCentre_.x, centreY - lineBelow - 20);
}
