/*
 * Takes the program from its arguments to its exit status. runProgram first settles the calls that
 * need no server (the admin command, help, version, a schedule check), then sets the time zone,
 * loads the schedule and opens the store. It owns these and lends them by reference to serve, so
 * they outlive the servers and the threads that serve starts. serve binds the addresses, announces
 * them and then stays in http.run, with the admin server on a second thread, until serving ends.
 */
#include "server/ServerProgram.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include "server/AdminCommand.h"
#include "server/AdminRoutes.h"
#include "server/GiftHttpServer.h"
#include "server/GiftService.h"
#include "server/OpenFileLimit.h"
#include "server/ScheduleFile.h"
#include "server/ScheduleHolder.h"
#include "server/ServerMetrics.h"
#include "server/ServerOptions.h"
#include "server/SignalWatcher.h"
#include "server/StoreOpener.h"

namespace server {

namespace {

constexpr int kStopped = 0;
constexpr int kCannotServe = 1;
constexpr int kBadSetting = 2;

// A variable that is set but empty gives an empty string, not nothing; only an unset one gives
// nullopt.
std::optional<std::string> fromEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? std::optional<std::string>(value) : std::nullopt;
}

int checkScheduleFile(const std::filesystem::path& file, const PictureFolder& pictures) {
  const ScheduleCheck check = readSchedule(file, pictures);
  for (const std::string& problem : check.problems) std::fprintf(stderr, "%s: %s\n", file.c_str(), problem.c_str());
  // The status hangs on whether a schedule came out, not on the list of problems being empty.
  if (!check.schedule) return kBadSetting;
  std::printf("%s: sound; %zu named days, %s\n", file.c_str(), check.schedule->namedDays(),
              check.schedule->banner() ? "a banner" : "no banner");
  return kStopped;
}

// Writes the addresses served to file, whole or not at all, for whoever waits for the server to be ready.
bool writeReadyFile(const std::filesystem::path& file, const std::string& address) {
  // The part file lies beside the target (ready becomes ready.part), so the rename stays within
  // one file system and a waiting reader sees the finished file or none.
  const std::filesystem::path part = file.string() + ".part";
  {
    // The inner block closes the stream before the rename, and the flush brings a failed write to
    // light while the target is still untouched.
    std::ofstream out(part, std::ios::trunc);
    out << address << '\n';
    if (!out.flush()) return false;
  }
  std::error_code error;
  std::filesystem::rename(part, file, error);
  return !error;
}

// Reads the schedule again, saying in the log what came of it; the problems that kept the old one in force.
std::vector<std::string> reloadSchedule(ScheduleHolder& schedule, const LogLine& log) {
  // SIGHUP and the admin routes both come through here; the signal handler drops the returned
  // list, while the admin routes receive it.
  auto problems = schedule.reload();
  for (const auto& problem : problems) log("schedule not reloaded: " + problem);
  if (problems.empty()) log("schedule reloaded from " + schedule.file().string());
  return problems;
}

// Serves with a sound schedule and an open store until a stop signal.
int serve(const ServerOptions& options, ScheduleHolder& schedule, GiftStore& store, const PictureFolder& pictures,
          const LogLine& log) {
  GiftHttpServer http(pictures, log, options.http, options.allowedOrigins);
  std::optional<HttpDaemon> admin;
  if (options.admin) admin.emplace(*options.admin, log);
  // Declared after both servers, so it is destroyed before them and its callbacks never reach a
  // server that is gone. It must also precede adminThread, which inherits the blocked signals.
  const SignalWatcher signals(
      [&http, &admin] {
        http.stop();
        if (admin) admin->stop();
      },
      [&] { reloadSchedule(schedule, log); });
  // Beside the connections: the database's, the pictures being sent and the program's own.
  constexpr long kOtherFiles = 256;
  // With 1000 client connections and 16 for the database this asks for 1000 + 16 + 256 = 1272
  // files. A warning is only logged; the start goes on.
  if (auto warning = raiseOpenFileLimit(options.http.maxConnections + databaseConnectionsOf(options) + kOtherFiles)) {
    log(*warning);
  }
  // Both addresses are bound before the ready file is written, so it never names one that could
  // not be taken; the ports are read only after this.
  if (!http.bind() || (admin && !admin->bind())) return kCannotServe;
  const std::string site = siteUrlOf(options, http.port());
  // The service gets a way to fetch the current schedule rather than a fixed one, so a reload can
  // take effect while it serves.
  GiftService service(store, [&schedule] { return schedule.current(); }, ServerCalendar(), site, log);
  ServerMetrics metrics;
  http.observe([&metrics](std::string_view path, unsigned, std::string_view outcome, double seconds) {
    metrics.record(path, outcome, seconds);
  });
  const std::string address = options.http.host + ":" + std::to_string(http.port());
  const std::string adminAddress = admin ? options.admin->host + ":" + std::to_string(admin->port()) : "";
  // With an admin server the file has two lines, the players' address first and the admin address
  // second.
  if (options.readyFile && !writeReadyFile(*options.readyFile, admin ? address + "\n" + adminAddress : address)) {
    log("cannot write " + options.readyFile->string());
    return kCannotServe;
  }
  log("serving on " + address + " as " + site + "; " + store.description() + "; schedule " +
      schedule.file().string() + "; pictures " + pictures.folder().string() + "; time zone " + timeZoneName() +
      (admin ? "; /healthz and /metrics on " + adminAddress : ""));
  const AdminRoutes adminRoutes(store, schedule, metrics, [&http] { return http.openConnections(); },
                                [&] { return reloadSchedule(schedule, log); });
  std::thread adminThread;
  if (admin) {
    // Runs beside http.run, which occupies the calling thread.
    adminThread = std::thread([&] { admin->run([&adminRoutes](const HttpRequest& request) { return adminRoutes.answer(request); }); });
  }
  const bool served = http.run(service);
  if (admin) {
    // http.run can also end without a stop signal, and then nothing else has told the admin server
    // to stop, so the join would wait forever. The join has to come before the return, as
    // destroying a joinable std::thread ends the process.
    admin->stop();
    adminThread.join();
  }
  if (!served) return kCannotServe;
  log("stopped");
  return kStopped;
}

}  // namespace

int runProgram(const std::vector<std::string>& arguments) {
  // Counts only as the first argument; the rest are handed on without it.
  if (!arguments.empty() && arguments.front() == "admin") {
    return runAdminCommand(std::vector<std::string>(arguments.begin() + 1, arguments.end()), fromEnvironment);
  }
  const ParsedOptions parsed = parseOptions(arguments, fromEnvironment);
  if (parsed.helpRequested) {
    std::fputs((usageText() + adminUsageText()).c_str(), stdout);
    return kStopped;
  }
  if (parsed.versionRequested) {
    std::fputs("glacimo-server " GLACIMO_VERSION "\n", stdout);
    return kStopped;
  }
  if (!parsed.options) {
    std::fprintf(stderr, "glacimo-server: %s\n", parsed.error.c_str());
    return kBadSetting;
  }
  const ServerOptions& options = *parsed.options;
  const PictureFolder pictures(options.pictures);
  // Comes before the time zone, the configured schedule and the database are touched, so a check
  // needs none of them.
  if (options.scheduleToCheck) return checkScheduleFile(*options.scheduleToCheck, pictures);

  const LogLine log = standardErrorLog();
  if (auto error = useTimeZone(options.timeZone)) {
    log("cannot start: " + *error);
    return kBadSetting;
  }
  ScheduleHolder schedule(options.schedule, pictures);
  // A failed reload later leaves the old schedule in force, but here there is none yet, so any
  // problem ends the start.
  if (const auto problems = schedule.reload(); !problems.empty()) {
    for (const auto& problem : problems) log("schedule " + options.schedule.string() + ": " + problem);
    log("cannot start without a sound schedule (check one with --check-schedule FILE)");
    return kBadSetting;
  }
  try {
    const auto store = openStore(options.database, static_cast<std::size_t>(databaseConnectionsOf(options)));
    return serve(options, schedule, *store, pictures, log);
  } catch (const StoreError& error) {
    log(std::string("cannot start: ") + error.what());
    return kCannotServe;
  }
}

}  // namespace server
