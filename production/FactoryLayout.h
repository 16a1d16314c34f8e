#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/widgets/Widget.h"
#include "production/FaultKind.h"

namespace platform {
class Button;
class Label;
class Node;
class Sprite;
}  // namespace platform

// The nodes of one kind of machine fault. The layer owns them.
struct FaultNodes {
  platform::Sprite* picture = nullptr;
  platform::Sprite* animation = nullptr;
  platform::Sprite* fixingIcon = nullptr;
  platform::Button* button = nullptr;
};

// Builds the factory's nodes into its layer, in drawing order, laid out in
// design points from the stage's layout area; it keeps plain pointers to them.
class FactoryLayout {
 public:
  // The repair buttons' touch handlers, by fault kind.
  using RepairHandlers = std::array<platform::Widget::TouchCallback, kFaultKinds.size()>;

  // Lays out into layer, from the stage's layout area as it is now.
  explicit FactoryLayout(platform::Node& layer);

  // The container, the score bar and the balance and rate labels on it.
  void addContainerAndScore();
  // The pool and the three machine parts with their fault animations and fixing icons.
  void addMachine();
  // The three repair buttons above the factory.
  void addRepairButtons(const RepairHandlers& handlers);
  // The logo at the top of the visible area.
  void addLogo();

  // Show the balance and the rate on the score bar, each shrunk to fit it when wider.
  void showBalance(const std::string& text);
  void showRate(const std::string& text);

  platform::Label* balanceLabel() const { return balanceLabel_; }
  platform::Label* rateLabel() const { return rateLabel_; }
  platform::Sprite* pool() const { return pool_; }
  FaultNodes& faultNodes(int kind) { return faults_.at(static_cast<std::size_t>(kind)); }
  std::array<FaultNodes, kFaultKinds.size()>& allFaultNodes() { return faults_; }
  // Where new balls leave the machine.
  platform::Vec2 ballSpawnPoint() const { return ballSpawnPoint_; }
  // The area the layout was made in.
  const platform::Rect& layoutRect() const { return area_; }

 private:
  void addInDrawingOrder(std::array<std::unique_ptr<platform::Sprite>, kFaultKinds.size()>& pictures,
                         std::unique_ptr<platform::Sprite> poolSprite);

  platform::Node& layer_;
  platform::Rect area_;
  const platform::Sprite* container_ = nullptr;
  platform::Label* balanceLabel_ = nullptr;
  platform::Label* rateLabel_ = nullptr;
  platform::Sprite* pool_ = nullptr;
  std::array<FaultNodes, kFaultKinds.size()> faults_{};
  platform::Vec2 ballSpawnPoint_;
};
