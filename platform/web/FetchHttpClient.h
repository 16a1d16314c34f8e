#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "platform/services/HttpClient.h"
#include "platform/services/HttpLimits.h"
#include "platform/sdl/MainThreadQueue.h"

namespace platform {

// HTTP GET through the browser's fetch, with the desktop client's limits:
// only http and https addresses (anything else fails without a request),
// the whole request within limits.whole, a body of at most limits.maxBody
// bytes (a larger declared length fails before the body is read), and a
// status other than 2xx fails. fetch cannot count redirects, so it follows
// them up to the browser's own limit, to http and https only; a cross-site
// server must allow the page's origin (CORS). Completions wait until the
// frame loop calls deliverCompletions.
class FetchHttpClient : public HttpClient {
 public:
  explicit FetchHttpClient(HttpLimits limits = {});
  // Abandons requests not yet finished; their completions are never called.
  ~FetchHttpClient() override;
  FetchHttpClient(const FetchHttpClient&) = delete;
  FetchHttpClient& operator=(const FetchHttpClient&) = delete;

  void get(const std::string& url, Completion done) override;
  // Calls the completions of the requests finished so far.
  void deliverCompletions() { finished_.drain(); }
  // Requests sent and not yet delivered.
  std::size_t outstanding() const { return waiting_.size(); }

  // The page's report that request id ended; body is null after a failure.
  static void finished(int id, bool succeeded, const char* body, std::size_t size);

 private:
  void complete(int id, bool succeeded, std::vector<char> body);

  HttpLimits limits_;
  int nextId_ = 1;
  std::map<int, Completion> waiting_;
  MainThreadQueue finished_;
};

}  // namespace platform
