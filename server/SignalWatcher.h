#pragma once

#include <signal.h>

#include <functional>
#include <thread>

namespace server {

// Turns SIGTERM, SIGINT and SIGHUP into calls on a thread of its own, so the
// handlers may lock, log and stop the server, which a signal handler may not.
// Construct it before any other thread starts: the signals are blocked in
// the constructing thread, and new threads inherit that.
class SignalWatcher {
 public:
  // stop is called once, for the first SIGTERM or SIGINT; reload for every SIGHUP.
  SignalWatcher(std::function<void()> stop, std::function<void()> reload);
  // Ends the watching thread; the signals stay blocked.
  ~SignalWatcher();
  SignalWatcher(const SignalWatcher&) = delete;
  SignalWatcher& operator=(const SignalWatcher&) = delete;

 private:
  void watch();

  sigset_t signals_{};
  std::function<void()> stop_;
  std::function<void()> reload_;
  std::thread thread_;
};

}  // namespace server
