/*
 * Blocks the signals before starting the thread that collects them with sigwait, one callback at a
 * time, until the destructor sends that thread the quit signal.
 */
#include "server/SignalWatcher.h"

#include <pthread.h>

namespace server {

namespace {

// Sent to the watching thread itself to end it; never sent by anyone else.
constexpr int kQuitSignal = SIGUSR2;

}  // namespace

SignalWatcher::SignalWatcher(std::function<void()> stop, std::function<void()> reload)
    : stop_(std::move(stop)), reload_(std::move(reload)) {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGTERM);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGHUP);
  sigaddset(&signals_, kQuitSignal);
  pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
  thread_ = std::thread([this] { watch(); });
}

SignalWatcher::~SignalWatcher() {
  // A callback still running finishes first, as the quit signal stays pending until the next
  // sigwait.
  pthread_kill(thread_.native_handle(), kQuitSignal);
  thread_.join();
}

void SignalWatcher::watch() {
  bool stopped = false;
  for (;;) {
    int signal = 0;
    if (sigwait(&signals_, &signal) != 0) continue;
    if (signal == kQuitSignal) return;
    if (signal == SIGHUP) {
      reload_();
    } else if (!stopped) {
      // The loop goes on after a stop, so that later stop signals are swallowed and the quit
      // signal is still received.
      stopped = true;
      stop_();
    }
  }
}

}  // namespace server
