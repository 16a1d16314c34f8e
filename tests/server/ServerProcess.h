#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

extern char** environ;

// The glacimo-server program run by a test, its standard error in a file;
// stopped with SIGTERM (then SIGKILL) if the test has not ended it.
class ServerProcess {
 public:
  // Starts the program with arguments, in folder, with extra "NAME=value" environment entries.
  ServerProcess(const std::filesystem::path& folder, std::vector<std::string> arguments,
                std::vector<std::string> environment = {})
      : log_(folder / ("server-" + std::to_string(++count()) + ".log")) {
    std::vector<std::string> argv = {GLACIMO_SERVER_PROGRAM};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> args;
    for (auto& argument : argv) args.push_back(argument.data());
    args.push_back(nullptr);
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    std::vector<char*> env;
    for (auto& entry : environment) env.push_back(entry.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), env.data()) != 0) {
      ADD_FAILURE() << "cannot start " << args[0];
      pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
  }
  ~ServerProcess() {
    if (pid_ <= 0 || exited_) return;
    kill(pid_, SIGTERM);
    if (!waitForExit(std::chrono::seconds(10))) {
      kill(pid_, SIGKILL);
      waitForExit(std::chrono::seconds(10));
    }
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // The "host:port" the program wrote to readyFile once serving; empty if it did not within 10 s.
  std::string waitUntilReady(const std::filesystem::path& readyFile) {
    for (int i = 0; i < 1000 && !exited(); ++i) {
      std::ifstream in(readyFile);
      std::string address;
      if (std::getline(in, address) && !address.empty()) return address;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "the server did not get ready; its log:\n" << log();
    return "";
  }

  void signal(int number) { kill(pid_, number); }

  // The program's resident memory now, in KiB, from /proc; -1 when it cannot be read.
  long residentKiB() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
  }

  // Waits up to timeout for the program to end; true once it has.
  bool waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!exited() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return exited_;
  }

  // The exit status once ended, -1 for a death by signal.
  int exitStatus() const { return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1; }

  // Everything the program wrote so far.
  std::string log() const {
    std::ifstream in(log_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  static int& count() {
    static int made = 0;
    return made;
  }

  bool exited() {
    if (!exited_ && pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == pid_) exited_ = true;
    return exited_ || pid_ <= 0;
  }

  std::filesystem::path log_;
  pid_t pid_ = -1;
  int status_ = 0;
  bool exited_ = false;
};

// Runs the program to its end (at most 20 s) and gives its exit status; output goes to *output.
inline int runServerToEnd(const std::filesystem::path& folder, std::vector<std::string> arguments, std::string* output,
                          std::vector<std::string> environment = {}) {
  ServerProcess program(folder, std::move(arguments), std::move(environment));
  EXPECT_TRUE(program.waitForExit(std::chrono::seconds(20)));
  if (output) *output = program.log();
  return program.exitStatus();
}
