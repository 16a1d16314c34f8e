#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/sdl/MainThreadQueue.h"
#include "platform/services/HttpClient.h"

namespace platform {

// HTTP GET over libcurl. Requests run one after another on a worker thread;
// their completions wait until the frame loop calls pollCompletions on the
// main thread. Only http and https addresses are fetched (redirects too);
// anything else fails without a request. A status other than 2xx fails.
class CurlHttpClient : public HttpClient {
 public:
  // Gives every request at most timeout to finish.
  explicit CurlHttpClient(std::chrono::milliseconds timeout = std::chrono::seconds(15));
  // Abandons requests not yet finished; their completions are never called.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void get(const std::string& url, Completion done) override;
  // Calls the completions of the requests finished so far. Main thread only.
  void pollCompletions() { completions_.drain(); }
  // Requests sent and not yet delivered by pollCompletions.
  std::size_t outstanding() const { return outstanding_; }

 private:
  struct Request {
    std::string url;
    Completion done;
  };
  void work();
  void finish(Completion done, bool succeeded, std::vector<char> body);

  std::chrono::milliseconds timeout_;
  MainThreadQueue completions_;
  std::atomic<std::size_t> outstanding_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Request> waiting_;
  std::atomic<bool> stopping_ = false;
  // Started last, so everything it uses exists.
  std::thread worker_;
};

}  // namespace platform
