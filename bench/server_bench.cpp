// The gift server under load: records and claims for 10,000 players over 64
// kept-alive connections on 127.0.0.1, on SQLite with one server process and
// on PostgreSQL with two. Each run is bounded in requests and in time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>

#include "ServerLoad.h"

// Each benchmark makes a temporary folder, starts its servers there and hands their ports to
// runMix. That function first has the servers issue the players, then lets bench::runLoad drive
// the timed load and copies its result into the benchmark's counters. The server objects live in
// an inner block, so the processes have ended before anything they use is taken away.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kPlayers = 10000;
constexpr int kConnections = 64;
constexpr double kClaimShare = 0.2;
constexpr std::size_t kMaxRequests = 400000;
constexpr auto kMaxTime = std::chrono::seconds(8);
const std::string kClusterScript = GLACIMO_SOURCE_DIR "/tests/server/postgres_cluster.sh";

// mkdtemp replaces the six X's in place, so the pattern afterwards holds the real folder name and
// can be returned as the path.
fs::path freshFolder() {
  std::string pattern = (fs::temp_directory_path() / "glacimo-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  fs::create_directory(fs::path(pattern) / "pictures");
  std::ofstream(fs::path(pattern) / "schedule.json") << R"({"default": {"kind": "icecream", "amount": 100}})";
  return pattern;
}

// One glacimo-server process on a free port, stopped with SIGTERM at the end.
class ServerProgram {
 public:
  ServerProgram(const fs::path& folder, const std::string& database, const std::string& name) {
    const fs::path ready = folder / (name + ".ready");
    std::vector<std::string> argv = {GLACIMO_SERVER_PROGRAM, "--listen",     "127.0.0.1:0", "--database", database,
                                     "--ready-file",         ready.string(), "--threads",   "64"};
    // These pointers lead into the strings of argv, which therefore has to be complete before the
    // loop and stay alive until posix_spawn returns. The list must end in a null pointer.
    std::vector<char*> args;
    for (auto& argument : argv) args.push_back(argument.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (folder / (name + ".log")).string();
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The child starts inside the folder, so a relative database name such as gifts.db lands there
    // and goes when the folder is removed.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // Polls up to 500 times with 10 ms between tries, so about five seconds at most. If no address
    // turns up, the port stays -1, which runMix takes as a failed start.
    for (int i = 0; i < 500 && pid_ > 0 && port_ <= 0; ++i) {
      std::string address;
      if (std::ifstream in(ready); std::getline(in, address) && !address.empty()) {
        port_ = std::stoi(address.substr(address.rfind(':') + 1));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~ServerProgram() {
    // Needed before kill, because a pid of -1 would signal every process this one may signal, not
    // just a server.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // Waits for the server to exit, and reaps it, before the caller goes on to delete its files.
    waitpid(pid_, nullptr, 0);
  }
  // A copy would signal and wait for the same process a second time.
  ServerProgram(const ServerProgram&) = delete;
  ServerProgram& operator=(const ServerProgram&) = delete;

  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = -1;
};

// Issues kPlayers identities through the servers, 16 connections at a time.
std::vector<std::string> newPlayers(const std::vector<int>& ports) {
  std::vector<std::string> players(kPlayers);
  std::vector<std::thread> threads;
  for (int t = 0; t < 16; ++t) {
    threads.emplace_back([&, t] {
      // Threads are dealt out to the servers in turn: with two ports, even t uses the first and
      // odd t the second.
      bench::Connection connection(ports[static_cast<std::size_t>(t) % ports.size()]);
      // Thread t takes players t, t + 16, t + 32 and so on, 625 each. No two threads write the
      // same element and the vector never grows, so no lock is needed.
      for (int p = t; p < kPlayers; p += 16) {
        const std::string body = connection.get("/api/v1/new_device.json");
        // The identity is the 32 characters at positions 17 to 48. A body of 49 characters or
        // fewer leaves that player an empty string.
        if (body.size() > 49) players[static_cast<std::size_t>(p)] = body.substr(17, 32);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  return players;
}

void runMix(benchmark::State& state, const std::vector<int>& ports) {
  for (const int port : ports) {
    if (port <= 0) return state.SkipWithError("a server did not start");
  }
  const auto players = newPlayers(ports);
  for (auto _ : state) {
    const bench::LoadResult result = bench::runLoad(ports, players, kConnections, kClaimShare, kMaxRequests, kMaxTime);
    // The benchmarks use manual time, so the load's own measured seconds are what gets reported.
    state.SetIterationTime(result.seconds);
    state.counters["requests_per_s"] = static_cast<double>(result.requests) / result.seconds;
    state.counters["p50_ms"] = result.p50Ms;
    state.counters["p99_ms"] = result.p99Ms;
    state.counters["failures"] = static_cast<double>(result.failures);
    state.counters["requests"] = static_cast<double>(result.requests);
  }
}

void BM_SqliteOneProcess(benchmark::State& state) {
  const fs::path folder = freshFolder();
  {
    const ServerProgram server(folder, "gifts.db", "sqlite");
    runMix(state, {server.port()});
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_SqliteOneProcess)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_PostgresTwoProcesses(benchmark::State& state) {
  const fs::path folder = freshFolder();
  const std::string stateFolder = (folder / "cluster").string();
  if (std::system((kClusterScript + " start " + stateFolder).c_str()) != 0) {
    fs::remove_all(folder);
    return state.SkipWithError("no PostgreSQL cluster could be started");
  }
  std::string socketFolder;
  std::getline(std::ifstream(fs::path(stateFolder) / "socket_dir"), socketFolder);
  // The host part is left empty and given as a folder in the query, which makes libpq connect
  // through the Unix socket there instead of TCP.
  const std::string database = "postgresql://glacimo@/postgres?host=" + socketFolder;
  {
    // Both servers share one database and one folder; the different names keep their ready files
    // and logs apart.
    const ServerProgram first(folder, database, "postgres-1");
    const ServerProgram second(folder, database, "postgres-2");
    runMix(state, {first.port(), second.port()});
  }
  // The cluster lives inside the folder, so it is stopped after both servers have exited and
  // before the folder is deleted.
  std::system((kClusterScript + " stop " + stateFolder).c_str());
  fs::remove_all(folder);
}
BENCHMARK(BM_PostgresTwoProcesses)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
