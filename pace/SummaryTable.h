#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pace/Milestones.h"

// One strategy's milestones under its label.
struct LabelledMilestones {
  std::string label;
  Milestones milestones;
};

// A span of game time as a designer reads it: "45s", "12m 5s", "3h 20m", "2d 4h".
std::string spanText(std::int64_t seconds);

// The milestones, one row each, one column per strategy, as a Markdown table;
// balance rows beyond the highest any strategy reached are left out.
void writeSummaryMarkdown(const std::vector<LabelledMilestones>& runs, std::int64_t spanSeconds, std::ostream& out);
// The same as CSV with seconds (empty: not reached).
void writeSummaryCsv(const std::vector<LabelledMilestones>& runs, std::ostream& out);
