#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include <httplib.h>

// Serves a bound httplib server on a thread of its own for as long as this
// object lives, then stops it and waits for the thread. The server's stop()
// does nothing until its loop is running, so the constructor returns only
// once the loop runs (or has given up): a test that ends at once cannot stop
// the server before it starts and then wait for it for ever.
class ServingThread {
 public:
  explicit ServingThread(httplib::Server& server) : server_(server), thread_([this] { serve(); }) {
    while (!server_.is_running() && !finished_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ServingThread() {
    server_.stop();
    thread_.join();
  }
  ServingThread(const ServingThread&) = delete;
  ServingThread& operator=(const ServingThread&) = delete;

 private:
  void serve() {
    server_.listen_after_bind();
    finished_ = true;
  }

  httplib::Server& server_;
  std::atomic<bool> finished_ = false;
  std::thread thread_;
};
