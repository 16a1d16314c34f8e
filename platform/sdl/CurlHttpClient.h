#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sdl/MainThreadQueue.h"
#include "platform/services/HttpClient.h"
#include "platform/services/HttpLimits.h"

namespace platform {

// HTTP GET over libcurl. Requests run on a few worker threads, so one slow
// server does not hold up the rest; their completions wait until the frame
// loop calls pollCompletions on the main thread. Only http and https
// addresses are fetched (redirects too, at most limits.maxRedirects of them);
// anything else fails without a request. TLS certificates and host names are
// verified. A status other than 2xx, a reply over the limits or a body larger
// than limits.maxBody fails.
class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(HttpLimits limits = {});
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

  HttpLimits limits_;
  MainThreadQueue completions_;
  std::atomic<std::size_t> outstanding_ = 0;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Request> waiting_;
  std::atomic<bool> stopping_ = false;
  // Started last, so everything they use exists.
  std::vector<std::thread> workers_;
};

}  // namespace platform
