/*
 * Writes the milestones of several runs side by side, as Markdown for reading and as CSV with
 * plain seconds. Both writers take row names from the first run and look up the others by row
 * index, so the runs must hold the same milestones in the same order.
 */
#include "pace/SummaryTable.h"

namespace {

// Balance rows are shown up to the highest power of ten some strategy reached.
std::size_t shownRows(const std::vector<LabelledMilestones>& runs) {
  if (runs.empty()) return 0;
  const auto& first = runs.front().milestones.all();
  // The balance rows are the last kMostBalanceDigits of the list; the rows before them are always
  // shown.
  std::size_t shown = first.size() - Milestones::kMostBalanceDigits;
  for (std::size_t row = shown; row < first.size(); ++row) {
    for (const LabelledMilestones& run : runs) {
      // The last balance row reached by any run sets the end, so unreached rows below it stay in.
      if (run.milestones.all()[row].second) shown = row + 1;
    }
  }
  return shown;
}

}  // namespace

// Shows the two largest units and cuts off the rest: 12000 gives "3h 20m", 90061 gives "1d 1h".
std::string spanText(std::int64_t seconds) {
  const std::int64_t days = seconds / 86400;
  const std::int64_t hours = seconds % 86400 / 3600;
  const std::int64_t minutes = seconds % 3600 / 60;
  if (days > 0) return std::to_string(days) + "d " + std::to_string(hours) + "h";
  if (hours > 0) return std::to_string(hours) + "h " + std::to_string(minutes) + "m";
  if (minutes > 0) return std::to_string(minutes) + "m " + std::to_string(seconds % 60) + "s";
  return std::to_string(seconds) + "s";
}

void writeSummaryMarkdown(const std::vector<LabelledMilestones>& runs, std::int64_t spanSeconds, std::ostream& out) {
  out << "Game time to each milestone (\"-\": not within " << spanText(spanSeconds) << ").\n\n| milestone |";
  for (const LabelledMilestones& run : runs) out << ' ' << run.label << " |";
  out << "\n|---|";
  for (std::size_t i = 0; i < runs.size(); ++i) out << "---:|";
  out << '\n';
  // Zero when there are no runs, which keeps runs.front() below from being called on an empty
  // list.
  const std::size_t rows = shownRows(runs);
  for (std::size_t row = 0; row < rows; ++row) {
    out << "| " << runs.front().milestones.all()[row].name << " |";
    for (const LabelledMilestones& run : runs) {
      const auto& second = run.milestones.all()[row].second;
      out << ' ' << (second ? spanText(*second) : "-") << " |";
    }
    out << '\n';
  }
}

void writeSummaryCsv(const std::vector<LabelledMilestones>& runs, std::ostream& out) {
  out << "milestone";
  for (const LabelledMilestones& run : runs) out << ',' << run.label;
  out << '\n';
  const std::size_t rows = shownRows(runs);
  for (std::size_t row = 0; row < rows; ++row) {
    out << runs.front().milestones.all()[row].name;
    for (const LabelledMilestones& run : runs) {
      const auto& second = run.milestones.all()[row].second;
      out << ',';
      // Tests whether a time is present, not its value, so a milestone reached at second 0 is
      // written as 0.
      if (second) out << *second;
    }
    out << '\n';
  }
}
