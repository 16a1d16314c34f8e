/*
 * Carries out a parsed command line and answers the exit status. runPaceProgram checks the save
 * and the schedule first, then makes the output folder, plays the strategies, writes the summary
 * tables and the plot script, and draws the plots last. A failed step returns at once, so a
 * refused input makes no folder, and plots are drawn only once all the tables are written.
 * Problems go to err, the account of the runs to out.
 */
#include "pace/PaceOutput.h"

#include <filesystem>
#include <fstream>
#include <iomanip>
#include <system_error>

#include "pace/PacePlots.h"
#include "pace/PaceRun.h"
#include "pace/ParallelRuns.h"
#include "pace/SummaryTable.h"
#include "platform/store/SaveCheck.h"
#include "server/PictureFolder.h"
#include "server/ScheduleFile.h"
#include "state/GameData.h"

namespace {

// These are the exit statuses that paceUsage describes, so the two have to change together.
constexpr int kFileFailed = 1;
constexpr int kInputRefused = 2;

// Hours to each flavour's first level, a column per strategy ("-": never).
void writeUnlockTable(const std::vector<LabelledMilestones>& runs, std::ostream& out) {
  out << "flavour";
  for (const LabelledMilestones& run : runs) out << ',' << run.label;
  out << '\n';
  for (int flavour = 0; flavour < GameData::FLAVOUR_COUNT; ++flavour) {
    out << 'F' << flavour;
    for (const LabelledMilestones& run : runs) {
      const auto second = run.milestones.firstLevel(flavour);
      out << ',';
      // Second 0 is raised to 1 and shows as 1 / 3600 = 0.0003 hours; 7200 shows as 2.0000.
      if (second) {
        // A flavour bought in the first second still shows on the log scale.
        out << std::fixed << std::setprecision(4) << std::max(static_cast<double>(*second), 1.0) / 3600;
      } else {
        out << '-';
      }
    }
    out << '\n';
  }
}

// Writes a file of the folder with write; false (said on err) when it could not be written whole.
template <class Write>
bool writeFile(const std::filesystem::path& path, std::ostream& err, Write write) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) write(file);
  // Closing writes out what is still buffered, so a full disk may show only here; a test of the
  // stream before this would miss it.
  file.close();
  if (!file) {
    err << "glacimo-pace: could not write " << path.string() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int runPaceProgram(const PaceOptions& options, std::ostream& out, std::ostream& err) {
  PaceSettings settings;
  settings.seed = options.seed;
  settings.startTime = options.startTime;
  settings.seconds = options.seconds;
  if (options.save) {
    platform::SaveCheck check = platform::checkSave(*options.save, GameData::savedEntries());
    if (!check.values) {
      err << "glacimo-pace: --save " << options.save->string() << ": " << check.problem << "\n";
      return kInputRefused;
    }
    settings.save = std::move(check.values);
  }
  if (options.giftSchedule) {
    // Without --gift-pictures, a schedule at a/gifts.json has its pictures looked for in
    // a/pictures.
    const server::PictureFolder pictures(options.giftPictures.value_or(options.giftSchedule->parent_path() / "pictures"));
    server::ScheduleCheck check = server::readSchedule(*options.giftSchedule, pictures);
    if (!check.schedule) {
      err << "glacimo-pace: --gift-schedule " << options.giftSchedule->string() << ":";
      for (const std::string& problem : check.problems) err << "\n  " << problem;
      err << "\n";
      return kInputRefused;
    }
    settings.giftSchedule = std::make_shared<const server::GiftSchedule>(std::move(*check.schedule));
  }
  std::error_code madeError;
  std::filesystem::create_directories(options.out, madeError);
  // A folder that is already there is fine. is_directory is asked as well, for a path taken by
  // something else when no error was set.
  if (madeError || !std::filesystem::is_directory(options.out)) {
    err << "glacimo-pace: --out " << options.out.string() << ": not a folder that can be made ("
        << (madeError ? madeError.message() : "a file of that name") << ")\n";
    return kFileFailed;
  }

  std::optional<std::vector<RunReport>> reports = runStrategies(options.strategies, settings, options.out, err);
  if (!reports) return kFileFailed;
  std::vector<LabelledMilestones> runs;
  std::vector<std::string> labels;
  // Report i is matched with strategy i, so runStrategies has to return the reports in the order
  // of the strategies it was given.
  for (std::size_t i = 0; i < reports->size(); ++i) {
    const RunReport& report = (*reports)[i];
    const std::string& label = options.strategies[i].label;
    out << label << ": " << spanText(options.seconds) << " of game time in " << std::fixed << std::setprecision(1)
        << report.seconds << " s, " << report.purchases << " purchases\n";
    runs.push_back({label, report.milestones});
    labels.push_back(label);
  }

  // The chain stops at the first file that fails; those written before it stay in the folder.
  const bool tablesWritten =
      writeFile(options.out / "summary.md", err, [&](std::ostream& table) { writeSummaryMarkdown(runs, options.seconds, table); }) &&
      writeFile(options.out / "summary.csv", err, [&](std::ostream& table) { writeSummaryCsv(runs, table); }) &&
      writeFile(options.out / "unlock.csv", err, [&](std::ostream& table) { writeUnlockTable(runs, table); }) &&
      writeFile(options.out / "plots.gp", err, [&](std::ostream& script) {
        writePlotScript(labels, static_cast<double>(options.seconds) / 3600, script);
      });
  if (!tablesWritten) return kFileFailed;
  // --no-plots skips only the drawing; plots.gp is written either way.
  if (options.plots) {
    // An empty string from drawPlots means that it worked.
    if (std::string failure = drawPlots(options.out, "plots.gp"); !failure.empty()) {
      err << "glacimo-pace: " << failure << "\n";
      return kFileFailed;
    }
  }
  out << "results in " << options.out.string() << "\n";
  return 0;
}
