#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Geometry.h"
#include "platform/core/Scene.h"
#include "state/StoreWatch.h"

namespace platform {
class Button;
class Label;
class Renderer;
}  // namespace platform

// The statistics screen: seven lifetime figures of the factory on a panel,
// refreshed on every frame, and a link to the maker's fan page. It only
// reads the saved state.
class InfoLayer : public platform::Layer {
 public:
  static constexpr int ROW_COUNT = 7;

  // A new statistics screen, or null when it cannot be built.
  static std::unique_ptr<InfoLayer> create();
  ~InfoLayer() override;
  bool init() override;

  // Re-reads the seven figures and shows them once the store changed; takes no lock and writes nothing.
  void update_disp();
  // Refreshes the figures on every frame, shown or not.
  void update(float dt) override;
  // Draws the screen, its rows laid out first where a figure changed while it was hidden.
  void visit(platform::Renderer& renderer, const platform::Transform& parentToWorld,
             std::uint8_t parentOpacity) override;

  // The value label of a row (0 = the birth time, 6 = the repairs).
  platform::Label* valueLabel(int row) const { return valueLabels_[static_cast<std::size_t>(row)]; }

  const char* className() const override { return "InfoLayer"; }

 private:
  void addPanels();
  void addRows();
  void addLinkAndLogo();
  // Sets the value labels whose stored entry changed since they were set.
  void refreshFigures();
  // Stacks the rows from the top of the row panel; a figure too wide for the
  // room beside its title takes a line of its own below it.
  void layoutRows();

  // The stage's layout area, which the screen is laid out in.
  platform::Rect area_;
  platform::Vec2 panelCentre_;
  platform::Vec2 rowPanelCentre_;
  std::array<platform::Label*, ROW_COUNT> titleLabels_{};
  std::array<platform::Label*, ROW_COUNT> valueLabels_{};
  // What each figure on screen was made from; none before the first refresh.
  std::array<std::optional<std::string>, ROW_COUNT> shownSources_{};
  // When the figures were last read.
  StoreWatch watch_;
  // A figure changed since the rows were laid out.
  bool rowsUnlaid_ = false;
  platform::Button* link_ = nullptr;
};
