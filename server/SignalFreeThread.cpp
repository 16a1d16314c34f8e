#include "server/SignalFreeThread.h"

#include <pthread.h>
#include <signal.h>

namespace server {

std::thread signalFreeThread(std::function<void()> body) {
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  // A new thread starts with its starter's mask, so the starter blocks everything for that moment.
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  try {
    std::thread thread(std::move(body));
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return thread;
  } catch (...) {
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    throw;
  }
}

}  // namespace server
