/*
 * Keeps one flat list of milestones, built in full by the constructor, and fills in the second at
 * which each was first reached. notePurchase and noteBalance turn an event into a position in that
 * list, so the positions must follow the order in which the constructor adds entries. serialised
 * and parse carry only the seconds; the names come from the constructor on both sides.
 */
#include "pace/Milestones.h"

#include <sstream>

#include "state/GameData.h"
#include "state/ToolItems.h"

namespace {

constexpr std::size_t kFirstPowerItem = GameData::FLAVOUR_COUNT;
// ITEM_COUNT has to equal FLAVOUR_COUNT * ITEM_TIERS, the number of power items the constructor
// adds, or tap tools would land on the wrong entries.
constexpr std::size_t kFirstTapTool = kFirstPowerItem + GameData::ITEM_COUNT;

}  // namespace

Milestones::Milestones() {
  for (int flavour = 0; flavour < GameData::FLAVOUR_COUNT; ++flavour) {
    milestones_.push_back({"F" + std::to_string(flavour) + " " + GameData::LEVEL_NAME[static_cast<std::size_t>(flavour)], {}});
  }
  for (int flavour = 0; flavour < GameData::FLAVOUR_COUNT; ++flavour) {
    for (int tier = 0; tier < GameData::ITEM_TIERS; ++tier) {
      milestones_.push_back({"power item " + itemCode({Item::Kind::PowerItem, flavour, tier}), {}});
    }
  }
  for (int k = 0; k < tool_items::TAP_TOOL_COUNT; ++k) {
    milestones_.push_back(
        {"tap tool " + itemCode({Item::Kind::TapTool, GameData::TAP_TOOL_GROUP, k}) + " (" + tool_items::tapToolYieldText(k) + "/tap)", {}});
  }
  firstBalance_ = milestones_.size();
  for (int digits = 1; digits <= kMostBalanceDigits; ++digits) {
    milestones_.push_back({"10^" + std::to_string(digits) + " balls", {}});
  }
}

void Milestones::reach(std::size_t index, std::int64_t second) {
  // The first time stays: a later call for the same entry changes nothing.
  if (index < milestones_.size() && !milestones_[index].second) milestones_[index].second = second;
}

void Milestones::notePurchase(const Purchase& purchase) {
  const Item& item = purchase.item;
  switch (item.kind) {
    case Item::Kind::Level:
      if (item.rank == 1) reach(static_cast<std::size_t>(item.index), purchase.second);
      break;
    case Item::Kind::PowerItem:
      // With three tiers, flavour 3's tier 1 is 3 * 3 + 1 = 10 places after the first power item.
      reach(kFirstPowerItem + static_cast<std::size_t>(item.index * GameData::ITEM_TIERS + item.rank), purchase.second);
      break;
    case Item::Kind::TapTool:
      reach(kFirstTapTool + static_cast<std::size_t>(item.rank), purchase.second);
      break;
    case Item::Kind::RepairTool:
      break;
  }
}

void Milestones::noteBalance(const platform::BigNumber& balls, std::int64_t second) {
  // One balance can pass several powers: going from nothing to 2500 balls reaches 10, 100 and 1000
  // at the same second and leaves 10000 as the next.
  while (nextDigits_ <= kMostBalanceDigits && balls >= nextPower_) {
    reach(firstBalance_ + static_cast<std::size_t>(nextDigits_ - 1), second);
    nextPower_ *= platform::BigNumber(10);
    ++nextDigits_;
  }
}

std::optional<std::int64_t> Milestones::firstLevel(int flavour) const {
  return milestones_.at(static_cast<std::size_t>(flavour)).second;
}

std::string Milestones::serialised() const {
  std::string text;
  for (const Milestone& milestone : milestones_) {
    text += milestone.second ? std::to_string(*milestone.second) : "-";
    text += '\n';
  }
  return text;
}

std::optional<Milestones> Milestones::parse(const std::string& text) {
  Milestones read;
  std::istringstream lines(text);
  std::string line;
  std::size_t index = 0;
  for (; std::getline(lines, line); ++index) {
    if (index >= read.milestones_.size()) return std::nullopt;
    if (line == "-") continue;
    std::size_t used = 0;
    long long second = 0;
    try {
      second = std::stoll(line, &used);
    } catch (const std::exception&) {
      return std::nullopt;
    }
    // stoll stops at the first character that does not belong to the number, so "12x" reads as 12
    // with used at 2 and is refused here.
    if (used != line.size() || second < 0) return std::nullopt;
    read.milestones_[index].second = second;
  }
  if (index != read.milestones_.size()) return std::nullopt;
  return read;
}
