// The gift server under wrk (4 threads, 64 kept-alive connections, 10 s a
// run) on the release build, beside a minimal libmicrohttpd reply server and
// nginx (when installed) measured in the same sitting: the cheapest route,
// records and claims on SQLite, a 34 KB picture, and the same again while
// 10,000 idle kept-alive and 200 trickling connections are held.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "HeldConnections.h"
#include "MinimalReplyServer.h"
#include "ServerLoad.h"
#include "ServerUnderTest.h"
#include "WrkRun.h"

namespace {

namespace fs = std::filesystem;

constexpr int kConnections = 64;
constexpr int kSeconds = 10;
// The ready check compares the number of identities with this exactly, so one that could not be
// fetched skips the benchmark.
constexpr int kDevices = 1000;
constexpr double kClaimShare = 0.2;
constexpr int kIdle = 10000;
constexpr int kTrickling = 200;
constexpr int kPerAddress = 250;
constexpr std::size_t kPictureBytes = 34 * 1024;
// The cheapest route's reply, which the references give too.
const std::string kAdsBody = R"({"data":[{"image_url":"http://127.0.0.1/pictures/banner.png","reflink":"https://example.com/"}]})";

// A folder with a schedule and a 34 KB banner, removed at the end.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "glacimo-wrk-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern holds the real name only after it
    // succeeds, and only then is it kept.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    // mkdtemp creates the folder with mode 0700. This widens it to 0755, so a process under
    // another account can enter it and read the files.
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
    fs::create_directories(path_ / "pictures");
    // The content is 34816 letters p, since only the size matters to the measurement. The
    // temporary stream closes at the semicolon, so the file is complete before a server is started
    // on the folder.
    std::ofstream(path_ / "pictures" / "banner.png", std::ios::binary) << std::string(kPictureBytes, 'p');
    std::ofstream(path_ / "schedule.json")
        << R"({"default": {"kind": "icecream", "amount": 100}, "banner": {"picture": "banner.png", "link": "https://example.com/"}})";
  }
  ~BenchFolder() { fs::remove_all(path_); }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Binding with port 0 lets the kernel choose an unused loopback port, and getsockname reads the
// choice back. The socket is closed before returning so that the caller's own server can bind that
// number.
int freePort() {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(socket);
  return ntohs(address.sin_port);
}

// nginx with 8 workers answering the cheapest route's body and serving the pictures folder, when installed.
class Nginx {
 public:
  // The prefix lies inside the given folder, so the folder's owner removes it too and must outlive
  // this object. Each early return leaves port_ at 0, which callers read as no nginx to measure.
  explicit Nginx(const fs::path& folder) : folder_(folder / "nginx") {
    if (!fs::exists("/usr/sbin/nginx")) return;
    fs::create_directories(folder_ / "logs");
    const int port = freePort();
    // With daemon off, nginx stays the very child that was spawned, so pid_ is the process to
    // stop. The user line is written only when running as root. The pictures root is the outer
    // folder, not the prefix, because nginx appends the whole request path: /pictures/banner.png
    // becomes folder/pictures/banner.png.
    std::ofstream(folder_ / "nginx.conf")
        << (geteuid() == 0 ? "user root;\n" : "") << "worker_processes 8;\ndaemon off;\npid " << (folder_ / "nginx.pid").string()
        << ";\nerror_log " << (folder_ / "logs" / "error.log").string()
        << ";\nevents { worker_connections 20000; }\nworker_rlimit_nofile 40000;\n"
        << "http {\n  access_log off;\n  server {\n    listen 127.0.0.1:" << port << ";\n"
        << "    location = /api/v1/ads.json { default_type \"application/json; charset=utf-8\"; return 200 '"
        << kAdsBody << "'; }\n    location /pictures/ { root " << folder.string() << "; }\n  }\n}\n";
    std::vector<std::string> argv = {"/usr/sbin/nginx", "-p", folder_.string(), "-c", (folder_ / "nginx.conf").string()};
    std::vector<char*> args;
    // The pointers lead into the strings of argv, which must stay alive and unchanged until the
    // spawn call returns.
    for (auto& argument : argv) args.push_back(argument.data());
    args.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], nullptr, nullptr, args.data(), environ) != 0) return;
    // Up to 200 tries with 10 ms between them, so about two seconds of waiting besides the
    // requests themselves. The port is published only after a reply with a body, so a positive
    // port means nginx has already answered.
    for (int i = 0; i < 200; ++i) {
      if (!bench::Connection(port).get("/api/v1/ads.json").empty()) {
        port_ = port;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~Nginx() { bench::stopChild(pid_); }
  Nginx(const Nginx&) = delete;
  Nginx& operator=(const Nginx&) = delete;

  // 0 when nginx is not installed or did not start.
  int port() const { return port_; }

 private:
  fs::path folder_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// The highest resident memory of a process while it lives, sampled every 100 ms.
class PeakMemory {
 public:
  explicit PeakMemory(pid_t pid)
      : thread_([this, pid] {
          while (!stop_) {
            // Only this thread writes the peak, so loading and then storing it loses no update;
            // the atomic is for the reader in the other thread.
            peak_ = std::max(peak_.load(), bench::residentMiB(pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
          }
        }) {}
  ~PeakMemory() {
    // The flag must be set before the join, or the loop would never end. The join can wait for the
    // rest of a 100 ms sleep.
    stop_ = true;
    thread_.join();
  }
  // The thread holds a pointer to this object, so a copy or a move would leave it sampling into
  // the wrong one.
  PeakMemory(const PeakMemory&) = delete;
  PeakMemory& operator=(const PeakMemory&) = delete;

  double peakMiB() const { return peak_; }

 private:
  std::atomic<double> peak_ = 0;
  std::atomic<bool> stop_ = false;
  // Declared last because members are initialised in order: the thread starts at once and uses the
  // peak and the stop flag.
  std::thread thread_;
};

// The server (SQLite, its default settings but room for the held connections) with kDevices identities.
struct Setup {
  // Must come before the server, whose initialiser uses its path. Destruction runs the other way,
  // so the server is gone before its folder is deleted.
  BenchFolder folder;
  // The limit leaves room for the largest load here: 10000 idle, 200 trickling and 64 wrk
  // connections make 10264.
  bench::ServerUnderTest server{folder.path(), "gifts.db", "sqlite", {"--max-connections", "11000"}};
  std::vector<std::string> devices;
  fs::path script;

  Setup() {
    if (server.port() <= 0) return;
    bench::Connection connection(server.port());
    for (int i = 0; i < kDevices; ++i) {
      const std::string body = connection.get("/api/v1/new_device.json");
      // The identity is the 32 characters at offsets 17 to 48. A shorter reply, such as an empty
      // one, is passed over, which leaves the list short and makes the ready check fail.
      if (body.size() > 49) devices.push_back(body.substr(17, 32));
    }
    script = bench::writeIdentityScript(folder.path() / "records.lua", devices, 0);
  }
  std::string url(int port, const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

// The prefix keeps several runs apart in one benchmark's output: "reference_" gives
// reference_p99_ms, while the gift server's main run has none.
void report(benchmark::State& state, const std::string& prefix, const bench::WrkResult& result) {
  state.counters[prefix + "requests_per_s"] = result.requestsPerSecond;
  state.counters[prefix + "p50_ms"] = result.p50Ms;
  state.counters[prefix + "p99_ms"] = result.p99Ms;
  state.counters[prefix + "max_ms"] = result.maxMs;
  state.counters[prefix + "failures"] = result.failures;
}

// SkipWithError only marks the run as skipped and does not leave the function, so callers must
// return on false.
bool ready(benchmark::State& state, const Setup& setup) {
  if (!bench::haveWrk()) {
    state.SkipWithError("wrk is not installed (./scripts/install-deps --bench)");
    return false;
  }
  if (setup.server.port() <= 0 || setup.devices.size() != kDevices) {
    state.SkipWithError("the server did not start or gave no identities");
    return false;
  }
  return true;
}

void BM_CheapestRouteBesideReferences(benchmark::State& state) {
  const Setup setup;
  if (!ready(state, setup)) return;
  const bench::MinimalReplyProcess reference(kAdsBody, 8);
  // Created after the setup and so destroyed before it, while the folder with its configuration
  // still exists.
  const Nginx nginx(setup.folder.path());
  for (auto _ : state) {
    const auto minimal = bench::runWrk(setup.url(reference.port(), "/api/v1/ads.json"), kConnections, kSeconds, {});
    std::optional<bench::WrkResult> viaNginx;
    if (nginx.port() > 0) viaNginx = bench::runWrk(setup.url(nginx.port(), "/api/v1/ads.json"), kConnections, kSeconds, {});
    // Sampling starts after the other servers' runs, so the peak covers the gift server under its
    // own load.
    const PeakMemory memory(setup.server.pid());
    const auto ours = bench::runWrk(setup.url(setup.server.port(), "/api/v1/ads.json"), kConnections, kSeconds, {});
    // The time given is the nominal length of one wrk run, not a measurement; the results are in
    // the counters.
    state.SetIterationTime(kSeconds);
    report(state, "", ours);
    report(state, "reference_", minimal);
    if (viaNginx) report(state, "nginx_", *viaNginx);
    // The floor of 1.0 avoids a division by zero when the reference served nothing. For example,
    // 60000 against 80000 requests a second gives 0.75.
    state.counters["share_of_reference"] = ours.requestsPerSecond / std::max(1.0, minimal.requestsPerSecond);
    state.counters["peak_rss_mb"] = memory.peakMiB();
  }
}
BENCHMARK(BM_CheapestRouteBesideReferences)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_RecordsAndClaimsOnSqlite(benchmark::State& state) {
  const Setup setup;
  if (!ready(state, setup)) return;
  const fs::path mixed = bench::writeIdentityScript(setup.folder.path() / "mixed.lua", setup.devices, kClaimShare);
  for (auto _ : state) {
    const PeakMemory memory(setup.server.pid());
    const auto records = bench::runWrk(setup.url(setup.server.port(), "/"), kConnections, kSeconds, setup.script);
    // Runs after the records on the same server and database, so it starts from the state that run
    // left behind, and the memory peak covers both.
    const auto claims = bench::runWrk(setup.url(setup.server.port(), "/"), kConnections, kSeconds, mixed);
    state.SetIterationTime(2 * kSeconds);
    report(state, "", records);
    report(state, "with_claims_", claims);
    state.counters["peak_rss_mb"] = memory.peakMiB();
  }
}
BENCHMARK(BM_RecordsAndClaimsOnSqlite)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_PictureBesideNginx(benchmark::State& state) {
  const Setup setup;
  if (!ready(state, setup)) return;
  const Nginx nginx(setup.folder.path());
  for (auto _ : state) {
    std::optional<bench::WrkResult> viaNginx;
    if (nginx.port() > 0) viaNginx = bench::runWrk(setup.url(nginx.port(), "/pictures/banner.png"), kConnections, kSeconds, {});
    const PeakMemory memory(setup.server.pid());
    const auto ours = bench::runWrk(setup.url(setup.server.port(), "/pictures/banner.png"), kConnections, kSeconds, {});
    state.SetIterationTime(kSeconds);
    report(state, "", ours);
    // Without nginx its counters are left out rather than reported as zeros.
    if (viaNginx) report(state, "nginx_", *viaNginx);
    state.counters["peak_rss_mb"] = memory.peakMiB();
  }
}
BENCHMARK(BM_PictureBesideNginx)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_WithIdleAndTricklingConnectionsHeld(benchmark::State& state) {
  const Setup setup;
  if (!ready(state, setup)) return;
  for (auto _ : state) {
    // Declared outside the block so that the result outlives the reference process and its held
    // connections. Both are gone before as many connections are opened to the gift server.
    bench::WrkResult minimal;
    {
      const bench::MinimalReplyProcess reference(kAdsBody, 8);
      const bench::HeldConnections held(reference.port(), kIdle, kTrickling, kPerAddress);
      minimal = bench::runWrk(setup.url(reference.port(), "/api/v1/ads.json"), kConnections, kSeconds, {});
    }
    // Started before the connections are opened, so the peak includes what the server needs to
    // take them on.
    const PeakMemory memory(setup.server.pid());
    const bench::HeldConnections held(setup.server.port(), kIdle, kTrickling, kPerAddress);
    const auto ours = bench::runWrk(setup.url(setup.server.port(), "/api/v1/ads.json"), kConnections, kSeconds, {});
    const auto records = bench::runWrk(setup.url(setup.server.port(), "/"), kConnections, kSeconds, setup.script);
    state.SetIterationTime(2 * kSeconds);
    report(state, "", ours);
    report(state, "records_", records);
    report(state, "reference_", minimal);
    state.counters["share_of_reference"] = ours.requestsPerSecond / std::max(1.0, minimal.requestsPerSecond);
    // Read after both runs while the connections are still held, so the counts reflect the whole
    // load.
    state.counters["idle_held"] = held.held();
    state.counters["trickling_dropped"] = held.dropped();
    state.counters["peak_rss_mb"] = memory.peakMiB();
  }
}
BENCHMARK(BM_WithIdleAndTricklingConnectionsHeld)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
