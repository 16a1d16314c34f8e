#pragma once

// Runs wrk (Debian's package) against a server on 127.0.0.1 and reads what it printed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace bench {

// What one wrk run measured; requests 0 when it did not run.
struct WrkResult {
  double requestsPerSecond = 0;
  double p50Ms = 0;
  double p99Ms = 0;
  double maxMs = 0;
  double requests = 0;
  double failures = 0;  // socket errors and replies other than 2xx or 3xx
  std::string output;
};

inline bool haveWrk() { return std::filesystem::exists("/usr/bin/wrk"); }

inline double millisecondsOf(const std::string& number, const std::string& unit) {
  const double value = std::stod(number);
  if (unit == "us") return value / 1000;
  if (unit == "s") return value * 1000;
  return value;
}

// wrk with 4 threads and connections kept-alive connections for seconds against url, requests made by script (a
// Lua file, or empty for GET of url).
inline WrkResult runWrk(const std::string& url, int connections, int seconds, const std::filesystem::path& script) {
  std::string command = "wrk -t4 -c" + std::to_string(connections) + " -d" + std::to_string(seconds) +
                        "s --timeout 10s --latency ";
  if (!script.empty()) command += "-s " + script.string() + " ";
  command += url + " 2>&1";
  WrkResult result;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[4096];
    while (std::fgets(chunk, sizeof chunk, pipe)) result.output += chunk;
    pclose(pipe);
  }
  std::smatch found;
  const std::string& out = result.output;
  if (std::regex_search(out, found, std::regex(R"(Requests/sec:\s+([0-9.]+))"))) {
    result.requestsPerSecond = std::stod(found[1]);
  }
  if (std::regex_search(out, found, std::regex(R"(Latency\s+[0-9.]+\w+\s+[0-9.]+\w+\s+([0-9.]+)(us|ms|s))"))) {
    result.maxMs = millisecondsOf(found[1], found[2]);
  }
  if (std::regex_search(out, found, std::regex(R"(50%\s+([0-9.]+)(us|ms|s))"))) result.p50Ms = millisecondsOf(found[1], found[2]);
  if (std::regex_search(out, found, std::regex(R"(99%\s+([0-9.]+)(us|ms|s))"))) result.p99Ms = millisecondsOf(found[1], found[2]);
  if (std::regex_search(out, found, std::regex(R"(([0-9]+) requests in)"))) result.requests = std::stod(found[1]);
  if (std::regex_search(out, found, std::regex(R"(Non-2xx or 3xx responses:\s+([0-9]+))"))) {
    result.failures += std::stod(found[1]);
  }
  if (std::regex_search(out, found,
                        std::regex(R"(Socket errors: connect ([0-9]+), read ([0-9]+), write ([0-9]+), timeout ([0-9]+))"))) {
    for (int i = 1; i <= 4; ++i) result.failures += std::stod(found[static_cast<std::size_t>(i)]);
  }
  return result;
}

// A Lua script for wrk that asks records (and claimShare of the time today's gift) for identities in turn.
inline std::filesystem::path writeIdentityScript(const std::filesystem::path& file,
                                                 const std::vector<std::string>& identities, double claimShare) {
  std::ofstream out(file);
  out << "local ids = {";
  for (const auto& id : identities) out << "\"" << id << "\",";
  out << "}\nlocal n = 0\nrequest = function()\n  n = n + 1\n  local id = ids[(n % #ids) + 1]\n"
      << "  if math.random() < " << claimShare << " then\n"
      << "    return wrk.format(\"GET\", \"/api/v1/today_gift.json?udid=\" .. id)\n  end\n"
      << "  return wrk.format(\"GET\", \"/api/v1/records.json?month_offset=0&udid=\" .. id)\nend\n";
  return file;
}

}  // namespace bench
