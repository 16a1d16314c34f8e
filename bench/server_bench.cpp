// The gift server under load: records and claims for 10,000 players over 64
// kept-alive connections on 127.0.0.1, on SQLite with one server process and
// on PostgreSQL with two. Each run is bounded in requests and in time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "ServerLoad.h"
#include "ServerUnderTest.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPlayers = 10000;
constexpr int kConnections = 64;
constexpr double kClaimShare = 0.2;
constexpr std::size_t kMaxRequests = 400000;
constexpr auto kMaxTime = std::chrono::seconds(8);
const std::string kClusterScript = GLACIMO_SOURCE_DIR "/tests/server/postgres_cluster.sh";

// mkdtemp replaces the X's in pattern itself, so the string returned at the end is the folder
// really made; the path is empty when none could be made.
fs::path freshFolder() {
  std::string pattern = (fs::temp_directory_path() / "glacimo-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  fs::create_directory(fs::path(pattern) / "pictures");
  // The temporary stream closes at the end of the statement, so the schedule is fully written
  // before a server starts in this folder.
  std::ofstream(fs::path(pattern) / "schedule.json") << R"({"default": {"kind": "icecream", "amount": 100}})";
  return pattern;
}

// Issues kPlayers identities through the servers, 16 connections at a time.
std::vector<std::string> newPlayers(const std::vector<int>& ports) {
  // Sized up front so that the threads need no lock: thread t writes only slots t, t + 16, t + 32
  // and so on, and no two threads share one.
  std::vector<std::string> players(kPlayers);
  std::vector<std::thread> threads;
  for (int t = 0; t < 16; ++t) {
    threads.emplace_back([&, t] {
      bench::Connection connection(ports[static_cast<std::size_t>(t) % ports.size()]);
      for (int p = t; p < kPlayers; p += 16) {
        const std::string body = connection.get("/api/v1/new_device.json");
        // The identity is the 32 characters after the first 17, at indexes 17 to 48, so a body of
        // 49 characters or fewer leaves its slot empty.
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
  // Done before the timed loop, so issuing identities doesn't count in the result.
  const auto players = newPlayers(ports);
  for (auto _ : state) {
    const bench::LoadResult result = bench::runLoad(ports, players, kConnections, kClaimShare, kMaxRequests, kMaxTime);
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
    // The inner block ends the server, and waits for it, before its folder is removed.
    const bench::ServerUnderTest server(folder, "gifts.db", "sqlite", {"--threads", "64"});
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
  const std::string database = "postgresql://glacimo@/postgres?host=" + socketFolder;
  {
    // Both servers share the folder and the database; the differing names keep their logs and
    // ready files apart, such as postgres-1.ready and postgres-2.ready.
    const bench::ServerUnderTest first(folder, database, "postgres-1", {"--threads", "64"});
    const bench::ServerUnderTest second(folder, database, "postgres-2", {"--threads", "64"});
    runMix(state, {first.port(), second.port()});
  }
  // The order matters: both servers have ended with the block above, then the cluster stops, and
  // only then does the folder holding its state go.
  std::system((kClusterScript + " stop " + stateFolder).c_str());
  fs::remove_all(folder);
}
BENCHMARK(BM_PostgresTwoProcesses)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
