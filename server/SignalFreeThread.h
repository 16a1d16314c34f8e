#pragma once

#include <functional>
#include <thread>

namespace server {

// Starts body on a thread that never takes a signal, whatever the starting
// thread's mask: the process's stop and reload signals then reach only the
// thread that waits for them, even when this one is started before it.
std::thread signalFreeThread(std::function<void()> body);

}  // namespace server
