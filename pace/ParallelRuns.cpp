/*
 * Forks a process per strategy and collects a short text report from each over a pipe. A child
 * plays its run, writes its CSV files and sends the report last; the parent starts the children
 * first, then reads and reaps them in order. A failure anywhere discards all reports, but children
 * already started are still waited for.
 */
#include "pace/ParallelRuns.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "pace/PurchaseTable.h"

namespace {

struct Child {
  pid_t pid = -1;
  int reply = -1;  // the read end of the pipe the child reports on
};

// A write may take only part of the text or be interrupted, so it goes on from where the last one
// stopped.
bool writeWhole(int fd, const std::string& text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const ssize_t wrote = write(fd, text.data() + at, text.size() - at);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    at += static_cast<std::size_t>(wrote);
  }
  return true;
}

// Reads until the end of the pipe, which comes once no process holds its write end open. A read
// error also ends it, and parseReport then judges what arrived.
std::string readWhole(int fd) {
  std::string text;
  char buffer[4096];
  while (true) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
  }
}

// The child's work: the run and its two files, then its report on fd ("purchases seconds" and the milestones).
int runChild(const Strategy& strategy, const PaceSettings& settings, const std::filesystem::path& folder, int fd) {
  const auto started = std::chrono::steady_clock::now();
  std::optional<PaceResult> result;
  {
    std::ofstream rows(folder / (strategy.label + ".csv"), std::ios::binary | std::ios::trunc);
    if (rows) result = runPace(strategy, settings, rows);
    // Closing flushes the last rows, so the check after it catches late write errors as well as a
    // file that never opened.
    rows.close();
    if (!rows) {
      std::cerr << "glacimo-pace: could not write " << (folder / (strategy.label + ".csv")).string() << std::endl;
      return 1;
    }
  }
  // The file was written, so an empty result can only mean that runPace gave up at the start.
  if (!result) {
    std::cerr << "glacimo-pace: the game did not start (its art or font is missing)" << std::endl;
    return 1;
  }
  std::ofstream table(folder / (strategy.label + "-purchases.csv"), std::ios::binary | std::ios::trunc);
  writePurchaseTable(result->purchases, table);
  table.close();
  if (!table) {
    std::cerr << "glacimo-pace: could not write " << (folder / (strategy.label + "-purchases.csv")).string()
              << std::endl;
    return 1;
  }
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::ostringstream report;
  // The first line is for the counts, such as "12 3.5"; the rest belongs to the milestones.
  // parseReport must read the same layout.
  report << result->purchases.size() << ' ' << took << '\n' << result->milestones.serialised();
  return writeWhole(fd, report.str()) ? 0 : 1;
}

std::optional<RunReport> parseReport(const std::string& text) {
  std::istringstream in(text);
  RunReport report;
  // A child that ended early leaves no text, which is refused here.
  if (!(in >> report.purchases >> report.seconds)) return std::nullopt;
  std::string rest;
  std::getline(in, rest);  // the end of the first line
  std::ostringstream milestones;
  milestones << in.rdbuf();
  auto parsed = Milestones::parse(milestones.str());
  if (!parsed) return std::nullopt;
  report.milestones = std::move(*parsed);
  return report;
}

}  // namespace

std::optional<std::vector<RunReport>> runStrategies(const std::vector<Strategy>& strategies, const PaceSettings& settings,
                                                    const std::filesystem::path& folder, std::ostream& err) {
  // What is buffered now would be written again by every child.
  std::cout.flush();
  std::cerr.flush();
  err.flush();
  std::vector<Child> children;
  bool failed = false;
  for (const Strategy& strategy : strategies) {
    int ends[2];
    // Made before the fork, so that parent and child share it.
    if (pipe(ends) != 0) {
      err << "glacimo-pace: no pipe for a run: " << std::strerror(errno) << "\n";
      failed = true;
      break;
    }
    const pid_t pid = fork();
    if (pid == 0) {
      close(ends[0]);
      const int status = runChild(strategy, settings, folder, ends[1]);
      close(ends[1]);
      // The parent's state (streams, statics) is the parent's to end.
      _exit(status);
    }
    // The parent must let go of the write end: while it holds it, readWhole would never see the
    // end of the report. Closing it before the next fork also keeps it from later children.
    close(ends[1]);
    if (pid < 0) {
      close(ends[0]);
      err << "glacimo-pace: no process for a run: " << std::strerror(errno) << "\n";
      failed = true;
      // The children started so far are still collected below.
      break;
    }
    children.push_back({pid, ends[0]});
  }
  std::vector<RunReport> reports;
  for (std::size_t i = 0; i < children.size(); ++i) {
    // Read before waiting: a child whose report fills the pipe cannot exit until someone reads it.
    const std::string text = readWhole(children[i].reply);
    close(children[i].reply);
    int status = 0;
    while (waitpid(children[i].pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::optional<RunReport> report = parseReport(text);
    // Starting stops at the first failure, so child i is still strategy i. A child killed by a
    // signal counts as failed, whatever it reported.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !report) {
      err << "glacimo-pace: the run of " << strategies[i].label << " failed\n";
      failed = true;
      continue;
    }
    reports.push_back(std::move(*report));
  }
  if (failed) return std::nullopt;
  return reports;
}
