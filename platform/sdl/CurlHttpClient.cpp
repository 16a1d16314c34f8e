#include "platform/sdl/CurlHttpClient.h"

#include <curl/curl.h>

#include <memory>

#include "platform/sdl/WebAddress.h"
#include "platform/services/Log.h"

namespace platform {

namespace {

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlPtr = std::unique_ptr<CURL, CurlDeleter>;

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* body) {
  static_cast<std::vector<char>*>(body)->insert(static_cast<std::vector<char>*>(body)->end(), data, data + size * count);
  return size * count;
}

// Returning non-zero aborts the transfer: the client is going away.
int abortWhenStopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

struct Outcome {
  bool succeeded = false;
  std::vector<char> body;
};

Outcome fetch(const std::string& url, std::chrono::milliseconds timeout, std::atomic<bool>& stopping) {
  Outcome outcome;
  CurlPtr curl(curl_easy_init());
  if (!curl) return outcome;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  // Signals would reach the whole game; timeouts work without them.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &outcome.body);
  curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &stopping);
  const CURLcode result = curl_easy_perform(curl.get());
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  if (result != CURLE_OK) {
    log("request %s failed: %s", url.c_str(), curl_easy_strerror(result));
    outcome.body.clear();
    return outcome;
  }
  outcome.succeeded = status >= 200 && status < 300;
  return outcome;
}

}  // namespace

CurlHttpClient::CurlHttpClient(std::chrono::milliseconds timeout) : timeout_(timeout) {
  // Sets libcurl up once per process, before any thread of ours uses it.
  static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!started) log("libcurl could not start: every request will fail");
  worker_ = std::thread([this] { work(); });
}

CurlHttpClient::~CurlHttpClient() {
  {
    std::scoped_lock lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

void CurlHttpClient::get(const std::string& url, Completion done) {
  ++outstanding_;
  if (!isWebAddress(url)) {
    log("refused to fetch %s: only http and https addresses are fetched", url.c_str());
    finish(std::move(done), false, {});
    return;
  }
  {
    std::scoped_lock lock(mutex_);
    waiting_.push_back({url, std::move(done)});
  }
  wake_.notify_one();
}

void CurlHttpClient::finish(Completion done, bool succeeded, std::vector<char> body) {
  completions_.post([this, done = std::move(done), succeeded, body = std::move(body)]() mutable {
    --outstanding_;
    if (done) done(succeeded, std::move(body));
  });
}

void CurlHttpClient::work() {
  for (;;) {
    Request request;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      request = std::move(waiting_.front());
      waiting_.pop_front();
    }
    Outcome outcome = fetch(request.url, timeout_, stopping_);
    if (stopping_) return;
    finish(std::move(request.done), outcome.succeeded, std::move(outcome.body));
  }
}

}  // namespace platform
