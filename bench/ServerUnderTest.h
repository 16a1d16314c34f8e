#pragma once

// The real glacimo-server program started by a benchmark on a free port of
// 127.0.0.1, stopped with SIGTERM at the end.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bench {

// Ends a child process of the benchmark with SIGTERM and waits for it; nothing when pid is not one.
inline void stopChild(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

class ServerUnderTest {
 public:
  // Starts the program in folder on database with flags added; its log goes to folder/name.log.
  ServerUnderTest(const std::filesystem::path& folder, const std::string& database, const std::string& name,
                  std::vector<std::string> flags = {}) {
    const std::filesystem::path ready = folder / (name + ".ready");
    std::vector<std::string> argv = {GLACIMO_SERVER_PROGRAM, "--listen", "127.0.0.1:0", "--database", database,
                                     "--ready-file", ready.string()};
    argv.insert(argv.end(), flags.begin(), flags.end());
    std::vector<char*> args;
    for (auto& argument : argv) args.push_back(argument.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (folder / (name + ".log")).string();
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    for (int i = 0; i < 500 && pid_ > 0 && port_ <= 0; ++i) {
      std::string address;
      if (std::ifstream in(ready); std::getline(in, address) && !address.empty()) {
        port_ = std::stoi(address.substr(address.rfind(':') + 1));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~ServerUnderTest() { stopChild(pid_); }
  ServerUnderTest(const ServerUnderTest&) = delete;
  ServerUnderTest& operator=(const ServerUnderTest&) = delete;

  // The port served; 0 or less when the program did not start.
  int port() const { return port_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int port_ = -1;
};

// The resident memory of process pid now, in MiB, from /proc; 0 when it cannot be read.
inline double residentMiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  }
  return 0;
}

}  // namespace bench
