/*
 * Builds a gnuplot script as text and runs gnuplot on it as a child process. The script names its
 * data files and pictures without a folder, so it works only when gnuplot runs where they lie,
 * which drawPlots arranges. Columns are picked by number, so the script depends on the column
 * order of the minute rows, the purchase table and unlock.csv.
 */
#include "pace/PacePlots.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace {

// Labels hold letters, digits, '.', '+', '-' and '=' only (see Strategy), so they sit in quotes as they are.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

void writeTimePlot(const std::vector<std::string>& labels, double spanHours, std::ostream& out, const char* file,
                   const char* title, const char* yLabel, int rowColumn, int purchaseColumn) {
  out << "set output '" << file << "'\n"
      << "set title '" << title << "'\nset xlabel 'game time (hours, log scale)'\nset ylabel '" << yLabel << "'\n"
      // Both axes logarithmic: the first minutes and the last days read alike.
      << "set logscale xy\nset xrange [1.0/60:" << spanHours << "]\nset format y '10^{%L}'\nset key top left\nplot ";
  // Strategy i is drawn three times in colour i + 1: a line from the minute rows, small dots for
  // its purchases, and rings for those whose kind in column 5 is neither level nor repair_tool. A
  // value of zero becomes 1/0, which gnuplot leaves out, as a log axis cannot show it.
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const std::string colour = " lc " + std::to_string(i + 1);
    const std::string rows = quoted(labels[i] + ".csv");
    const std::string purchases = quoted(labels[i] + "-purchases.csv");
    out << (i > 0 ? ", \\\n     " : "") << rows << " using 2:($" << rowColumn << " > 0 ? $" << rowColumn
        << " : 1/0) with lines lw 2" << colour << " title " << quoted(labels[i]) << ", \\\n     " << purchases
        << " using 2:($" << purchaseColumn << " > 0 ? $" << purchaseColumn << " : 1/0) with points pt 7 ps 0.3"
        << colour << " notitle, \\\n     " << purchases << " using 2:(strcol(5) ne 'level' && strcol(5) ne 'repair_tool' && $"
        << purchaseColumn << " > 0 ? $" << purchaseColumn << " : 1/0) with points pt 6 ps 1.5" << colour << " notitle";
  }
  // Settings last through the whole script, and the unlock plot needs a linear x axis, so they are
  // put back here.
  out << "\nunset logscale xy\nset xrange [*:*]\nset format y '%g'\n\n";
}

}  // namespace

void writePlotScript(const std::vector<std::string>& labels, double spanHours, std::ostream& out) {
  out << "# Drawn by glacimo-pace; run again with: gnuplot plots.gp\n"
      << "set terminal pngcairo size 1400,800 enhanced font 'Noto Sans CJK TC,12'\n"
      << "set datafile separator ','\nset datafile missing '-'\nset grid\nset key autotitle columnhead\n\n";
  // The balance is column 4 of the minute rows and 6 of the purchase table; the rate is 5 and 7.
  writeTimePlot(labels, spanHours, out, "balance.png", "Balance (balls held); dots: purchases, rings: new flavours, power items, tap tools",
                "balls", 4, 6);
  writeTimePlot(labels, spanHours, out, "rate.png", "Production rate; dots: purchases, rings: new flavours, power items, tap tools",
                "balls a second", 5, 7);
  out << "set output 'unlock.png'\nset title 'Game time to each flavour''s first level'\n"
      << "set xlabel 'flavour'\nset ylabel 'hours (log scale)'\nset logscale y\nset key top left\n"
      << "set xtics rotate by -30\nset xrange [-0.5:13.5]\nplot ";
  // Rows are placed by their number and named by column 1, so the first strategy's hours are in
  // column 2, the second's in column 3.
  for (std::size_t i = 0; i < labels.size(); ++i) {
    out << (i > 0 ? ", \\\n     " : "") << "'unlock.csv' using 0:" << (i + 2) << ":xtic(1) with linespoints lw 2 pt 7 lc "
        << (i + 1) << " title " << quoted(labels[i]);
  }
  out << "\n";
}

std::string drawPlots(const std::filesystem::path& folder, const std::string& scriptName) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // gnuplot draws into the folder it runs in, so no path of the results goes into the script.
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::string program = "gnuplot";
  std::string script = scriptName;
  char* argv[] = {program.data(), script.data(), nullptr};
  pid_t child = 0;
  // The error number is the return value here, not errno, hence strerror(failed) below.
  const int failed = posix_spawnp(&child, "gnuplot", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return std::string("gnuplot could not be started (") + std::strerror(failed) + "); ./scripts/install-deps installs it";
  int status = 0;
  // A signal can cut the wait short while the child still runs; then it waits again.
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return "gnuplot could not be waited for";
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "gnuplot failed on " + (folder / scriptName).string();
  return {};
}
