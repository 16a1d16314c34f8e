/*
 * Builds the scrolling shop screen and turns touches into offers and purchases. init puts up the
 * panel, the scroll view with its content, the logo and the dialogs, and gives up at the first
 * piece that cannot be made. A tap on a cell or repair button goes to ShopOffers, which works with
 * the purchase and refusal dialogs; the purchase dialog's confirm comes back through
 * confirmCallback, which posts a command and redraws from the key-value store. The raw pointers
 * kept in the layer are those addChild returns when it takes a node over, so they may be used only
 * while those nodes stay in place.
 */
#include "shop/ShopLayer.h"

#include "platform/bignum/BigNumber.h"
#include "platform/core/Label.h"
#include "platform/core/Sprite.h"
#include "platform/core/Stage.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/Log.h"
#include "platform/services/Services.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ScrollView.h"
#include "shop/ShopOffers.h"
#include "ui/ScreenPanel.h"
#include "social/ShareDialog.h"
#include "state/BuyFlavourItem.h"
#include "state/BuyRepairTool.h"
#include "state/BuyTapTool.h"
#include "state/Economy.h"
#include "state/GameData.h"
#include "state/PostCommand.h"
#include "ui/CantLevelUpDialog.h"
#include "ui/LevelUpDialog.h"

using platform::BigNumber;
using platform::Vec2;

namespace {

// The visible part of the content: 895 - 330 = 565 units remain to scroll when the window has no
// extra height.
constexpr platform::Size kWindowSize{240, 330};
constexpr platform::Size kContentSize{240, 895};
constexpr float kCellSize = 45;
constexpr int kGridColumns = 4;
// A touch of the scroll view that moves more often than this is a drag.
constexpr int kMovesOfATap = 3;

// Stretches each axis on its own, so proportions are not kept. A picture 90 wide asked to be 45
// gets scale 0.5; the content size must not be zero.
void scaleTo(platform::Node& node, float width, float height) {
  node.setScaleX(width / node.contentSize().width);
  node.setScaleY(height / node.contentSize().height);
}

// Cells run left to right, then downwards, with y growing upwards. Cell 5 is column 1 of row 1: x
// = 45 + 50 = 95, y = 625 - 48 = 577.
Vec2 cellCentre(int cell) {
  return {45.0f + 50.0f * static_cast<float>(cell % kGridColumns),
          625.0f - 48.0f * static_cast<float>(cell / kGridColumns)};
}

// Node names count cells from 0, as in "cell_7_picture", while the picture frames count from 1.
std::string cellName(int cell, const char* part) { return "cell_" + std::to_string(cell) + "_" + part; }

// "tool_item_closed.png" for a tier beyond the next one to buy, else the item's own "tool_item_%02d.png".
std::string itemPictureFrame(int cell, int toolLevel) {
  // A tier equal to the level is the next one to buy and keeps its own picture: at level 1, tiers
  // 0 and 1 are shown and tier 2 is closed.
  if (tool_items::tierOfCell(cell) > toolLevel) return "tool_item_closed.png";
  // Cell 8 becomes "09" and cell 9 becomes "10", the zero being added only to a single digit.
  const std::string number = std::to_string(cell + 1);
  return "tool_item_" + std::string(number.size() < 2 ? "0" : "") + number + ".png";
}

}  // namespace

std::unique_ptr<ShopLayer> ShopLayer::create() { return platform::makeNode<ShopLayer>(); }

// Defined here because the header only declares ShopOffers, and destroying the unique_ptr to it
// needs the whole type.
ShopLayer::~ShopLayer() = default;

bool ShopLayer::init() {
  if (!Layer::init()) return false;
  const platform::Stage& stage = platform::Stage::current();
  // Must be set before buildScrollView, which places the scroll view by it.
  area_ = stage.layoutRect();

  auto panel = makeScreenPanel("bg_tool_container.png");
  if (!panel) return false;
  addChild(std::move(panel), 0, "toolContainer");

  if (!buildScrollView()) return false;

  auto logo = platform::Sprite::createWithSpriteFrameName("game_bg_logo.png");
  if (!logo) return false;
  logo->setScale(0.8f);
  // Hung from the top of the layout area, as on the production screen.
  logo->setPosition(area_.midX(), area_.maxY() - logo->contentSize().height / 2);
  addChild(std::move(logo), 0, "shopLogo");
  // The button handlers added earlier use offers_, which exists only after this step, so init has
  // to succeed before a tap is handled.
  return addDialogs();
}

bool ShopLayer::buildScrollView() {
  auto scroll = platform::ScrollView::create();
  auto content = platform::Layer::create();
  if (!scroll || !content) return false;
  // On a screen taller than the layout area the window reaches down with the panel, showing more items.
  scroll->setContentSize({kWindowSize.width, kWindowSize.height + bandBelowLayout()});
  scroll->setInnerContainerSize(kContentSize);
  // Anchored at its top middle, so the top edge stays at midY - 10 + 165 = midY + 155 and extra
  // height goes downwards only.
  scroll->setAnchorPoint({0.5f, 1});
  scroll->setPosition(area_.midX(), area_.midY() - 10 + kWindowSize.height / 2);
  scroll->addTouchEventListener([this](platform::Widget*, platform::TouchEventType type) { trackDrag(type); });

  content->setContentSize(kContentSize);
  content->setPosition(0, 0);
  if (!addSections(*content) || !addRepairSection(*content)) return false;
  // Writes through countLabels_, so it has to follow addRepairSection, which fills them.
  showRepairCounts();
  if (!addItemCells(*content) || !addMagicButton(*content)) return false;
  scroll->addChild(std::move(content), 0, "shopContent");
  scrollView_ = addChild(std::move(scroll), 0, "shopScroll");
  // Needs the item sprites, done marks and count labels all in place, as it uses their pointers
  // without a check. It replaces the closed picture every cell starts with.
  updateToolDisplay();
  return true;
}

bool ShopLayer::addSections(platform::Node& content) {
  struct Section {
    Vec2 centre;
    platform::Size size;
  };
  // Centres and sizes are in content coordinates: the first band, 105 high around 842, ends at
  // 894.5, just below the content's top at 895.
  for (const Section& section : {Section{{120, 842}, {220, 105}}, Section{{120, 743}, {220, 95}},
                                 Section{{120, 346}, {220, 698}}}) {
    auto background = platform::NineSliceSprite::createWithSpriteFrameName("tool_row_bg.png");
    if (!background) return false;
    background->setContentSize(section.size);
    background->setPosition(section.centre);
    content.addChild(std::move(background));
  }
  struct Title {
    const char* frame;
    Vec2 centre;
  };
  for (const Title& title : {Title{"tool_title_mal.png", {55, 865}}, Title{"tool_title_power.png", {55, 762}},
                             Title{"tool_title_mini.png", {55, 665}}}) {
    auto sprite = platform::Sprite::createWithSpriteFrameName(title.frame);
    if (!sprite) return false;
    sprite->setPosition(title.centre);
    content.addChild(std::move(sprite), 0, title.frame);
  }
  return true;
}

bool ShopLayer::addRepairSection(platform::Node& content) {
  constexpr float kButtonScale = 1.2f;
  // Added from the right: liquid nitrogen, exhaust vent, machine.
  for (int tool = repair_tools::TOOL_COUNT - 1; tool >= 0; --tool) {
    const repair_tools::RepairTool& kind = repair_tools::all()[static_cast<std::size_t>(tool)];
    auto button = platform::Button::create(kind.normalImage, kind.pressedImage);
    if (!button) return false;
    button->setScale(kButtonScale);
    button->setPosition(kind.buttonCentre);
    button->addClickEventListener([this, tool](platform::Widget*) { buyFixItem(tool); });
    // The content size leaves out the scale, so it is multiplied in: a button 40 wide covers 48,
    // and its label starts 24 + 3 = 27 right of the centre. Read before the button is moved away
    // below.
    const float buttonWidth = button->contentSize().width * kButtonScale;
    content.addChild(std::move(button), 0, std::string("repairButton_") + std::to_string(tool));

    // Its left end 3 to the right of the button, centred on it.
    auto count = platform::Label::createWithSystemFont("", 16);
    // Anchored at the middle of its left end, so a longer count grows away from the button.
    count->setAnchorPoint({0, 0.5f});
    count->setColor(kind.countColour);
    count->setPosition(kind.buttonCentre.x + buttonWidth / 2 + 3, kind.buttonCentre.y);
    countLabels_[static_cast<std::size_t>(tool)] = content.addChild(std::move(count), 0, kind.countLabelName);
  }
  auto limit = platform::Label::createWithSystemFont(repair_tools::LIMIT_TEXT, 14);
  // Anchored at the bottom right corner, so the text extends left and up from its position.
  limit->setAnchorPoint({1, 0});
  limit->setColor({0, 173, 238});
  limit->setPosition(218, 862);
  content.addChild(std::move(limit), 0, "repairLimit");
  return true;
}

bool ShopLayer::addItemCells(platform::Node& content) {
  for (int cell = 0; cell < tool_items::CELL_COUNT; ++cell) {
    auto button = platform::Button::create("tool_item_bg.png");
    auto picture = platform::Sprite::createWithSpriteFrameName("tool_item_closed.png");
    auto done = platform::Sprite::createWithSpriteFrameName("tool_item_done.png");
    // Checked before any of the three is added, so a cell is never left half built.
    if (!button || !picture || !done) return false;
    const Vec2 centre = cellCentre(cell);
    scaleTo(*button, kCellSize, kCellSize);
    button->setPosition(centre);
    // Lets the scroll view see the touch too, so the grid scrolls under the finger.
    button->setSwallowTouches(false);
    button->addClickEventListener([this, cell](platform::Widget*) { tapCell(cell); });
    content.addChild(std::move(button), 0, cellName(cell, "button"));

    // Not scaled here: updateToolDisplay does that once it has set the real frame.
    picture->setPosition(centre);
    itemSprites_[static_cast<std::size_t>(cell)] = content.addChild(std::move(picture), 0, cellName(cell, "picture"));
    scaleTo(*done, kCellSize, kCellSize);
    done->setPosition(centre);
    doneSprites_[static_cast<std::size_t>(cell)] = content.addChild(std::move(done), 0, cellName(cell, "done"));
  }
  return true;
}

bool ShopLayer::addMagicButton(platform::Node& content) {
  auto magic = platform::Button::create("btn_tool_magic.png", "btn_tool_magic_pre.png");
  if (!magic) return false;
  magic->setScale(1.2f);
  // Below the section's title, which it would otherwise cover.
  magic->setPosition(120, 730);
  magic->addClickEventListener([this](platform::Widget*) { shareFb(); });
  content.addChild(std::move(magic), 0, "magicButton");
  return true;
}

bool ShopLayer::addDialogs() {
  auto purchase = LevelUpDialog::create();
  auto refusal = CantLevelUpDialog::create();
  auto share = ShareDialog::create();
  // All three dialogs must exist before the first is added, so a failure adds none of them.
  if (!purchase || !refusal || !share) return false;
  purchase->setLevelUpDialogCallback(
      [this](int action, int rowId, const std::string& cost) { confirmCallback(action, rowId, cost); });
  // The casts give the three dialog types one common type for the list; ownership stays with the
  // unique_ptrs until the moves below.
  for (platform::Node* dialog : {static_cast<platform::Node*>(purchase.get()), static_cast<platform::Node*>(refusal.get()),
                                 static_cast<platform::Node*>(share.get())}) {
    dialog->setPosition(0, 0);
    dialog->setVisible(false);
  }
  levelUpDialog_ = addChild(std::move(purchase), 0, "shopLevelUpDialog");
  cantLevelUpDialog_ = addChild(std::move(refusal), 0, "shopCantLevelUpDialog");
  shareDialog_ = addChild(std::move(share), 0, "shareDialog");
  // Made from the pointers just stored, so it must come after both dialogs have been added.
  offers_ = std::make_unique<ShopOffers>(*levelUpDialog_, *cantLevelUpDialog_);
  return true;
}

void ShopLayer::updateToolDisplay() {
  const platform::KeyValueStore& store = platform::services().store();
  for (int cell = 0; cell < tool_items::CELL_COUNT; ++cell) {
    // The level is stored per group, and all cells of a group are judged against it. At level 2,
    // tiers 0 and 1 get the done mark, tier 2 shows its own picture without one, and higher tiers
    // are closed.
    const int toolLevel = store.getInteger(GameData::toolLevelKey(tool_items::groupOfCell(cell)));
    platform::Sprite* picture = itemSprites_[static_cast<std::size_t>(cell)];
    picture->setSpriteFrame(itemPictureFrame(cell, toolLevel));
    // Worked out again after each frame change, because the scale depends on the content size of
    // the picture now shown.
    scaleTo(*picture, kCellSize, kCellSize);
    doneSprites_[static_cast<std::size_t>(cell)]->setVisible(tool_items::tierOfCell(cell) < toolLevel);
  }
  showRepairCounts();
}

void ShopLayer::showRepairCounts() {
  const platform::KeyValueStore& store = platform::services().store();
  for (int tool = 0; tool < repair_tools::TOOL_COUNT; ++tool) {
    const char* key = Economy::REPAIR_TOOL_KEYS[static_cast<std::size_t>(tool)];
    // The count is read from the store on each call, so a purchase shows up only after its command
    // has changed the store.
    countLabels_[static_cast<std::size_t>(tool)]->setString("x" + std::to_string(store.getInteger(key)));
  }
}

void ShopLayer::shareFb() { shareDialog_->setVisible(true); }

void ShopLayer::trackDrag(platform::TouchEventType type) {
  // Any stage but a move clears both fields, so moves of one touch are not counted towards the
  // next.
  if (type != platform::TouchEventType::Moved) {
    dragMoveCount_ = 0;
    dragged_ = false;
    return;
  }
  ++dragMoveCount_;
  platform::debugLog("moved");
  // The third move still leaves a tap; the fourth makes it a drag, and it stays one until the next
  // stage that is not a move.
  if (dragMoveCount_ > kMovesOfATap) dragged_ = true;
}

void ShopLayer::tapCell(int cell) {
  // The cell's click comes before the scroll view hears the end of the touch,
  // so a drag is still marked here. A touch that began on a part of a cell
  // scrolled out of the window never reaches the cell: the scroll view clips
  // the touches of its content to its window.
  if (dragged_) return;
  shopMiniPower(cell);
}

// What a tap offers and the purchases the dialog confirms.

void ShopLayer::shopMiniPower(int cell) {
  // Keeps a cell number from outside the grid away from the offers; such a call does nothing.
  if (cell < 0 || cell >= tool_items::CELL_COUNT) return;
  if (tool_items::isTapTool(cell)) {
    offers_->offerTapTool(cell);
    updateToolDisplay();
  } else {
    offers_->offerFlavourItem(cell);
  }
}

// The action is ignored; rowId alone picks the purchase. The price arrives as text and is parsed
// first, so a malformed one is logged and posts no command.
void ShopLayer::confirmCallback(int, int rowId, const std::string& cost) {
  const auto price = BigNumber::parse(cost);
  if (!price) {
    platform::log("shop purchase of row %d refused: price \"%s\" is not a number", rowId, cost.c_str());
    return;
  }
  // Rows 0-13 are flavours, 14 is the tap tool group and 16-18 are repair tools, so row 17 buys
  // tool 1. Any other id, such as 15, falls through all branches and changes nothing.
  if (rowId >= 0 && rowId < GameData::FLAVOUR_COUNT) {
    postCommand(BuyFlavourItem(rowId, *price));
    updateToolDisplay();
    // The command's result is not read here, so the dialog closes whether or not the purchase was
    // accepted; the tap tool branch does the same.
    levelUpDialog_->setVisible(false);
  } else if (rowId == GameData::TAP_TOOL_GROUP) {
    postCommand(BuyTapTool(*price));
    levelUpDialog_->setVisible(false);
    updateToolDisplay();
  } else if (const int tool = repair_tools::toolOfRowId(rowId); tool >= 0) {
    // Short of balls the dialog stays open, as it does after a purchase, so the player can buy several in a row.
    const CommandResult result = postCommand(BuyRepairTool(tool, *price));
    // Only the limit closes the dialog, since no further tool of this kind can be bought then.
    if (result.refusal == CommandResult::Refusal::AtLimit) levelUpDialog_->setVisible(false);
    updateToolDisplay();
  }
}

// Only makes the offer; the purchase itself waits for confirmCallback, where tool 2 comes back as
// row 16 + 2 = 18.
void ShopLayer::buyFixItem(int tool) { offers_->offerRepairTool(tool); }
