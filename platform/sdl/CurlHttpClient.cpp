/*
 * Fetches web addresses on a fixed set of worker threads and hands the results back through a
 * queue. get() puts a request on waiting_, a worker in work() takes it and runs fetch(), and
 * finish() posts the completion to completions_, where it stays until pollCompletions() runs it.
 * mutex_ guards waiting_, while outstanding_ and stopping_ are atomics shared across the threads.
 */
#include "platform/sdl/CurlHttpClient.h"

#include <curl/curl.h>

#include <memory>

#include "platform/services/WebAddress.h"
#include "platform/services/Log.h"

namespace platform {

namespace {

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlPtr = std::unique_ptr<CURL, CurlDeleter>;

// Enough for the game's few requests at once.
constexpr int kWorkers = 4;

struct Received {
  std::vector<char> body;
  std::size_t limit = 0;
  bool tooLarge = false;
};

// Taking fewer bytes than offered aborts the transfer: the body grew past its limit.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* target) {
  auto& received = *static_cast<Received*>(target);
  const std::size_t bytes = size * count;
  // With a limit of 1000 and 900 bytes held, a piece of 100 still fits and one of 101 is refused
  // whole. This also catches replies that declare no length.
  if (received.body.size() + bytes > received.limit) {
    received.tooLarge = true;
    return 0;
  }
  received.body.insert(received.body.end(), data, data + bytes);
  return bytes;
}

// Returning non-zero aborts the transfer: the client is going away.
int abortWhenStopping(void* stopping, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(stopping)->load() ? 1 : 0;
}

struct Outcome {
  bool succeeded = false;
  std::vector<char> body;
};

void applyLimits(CURL* curl, const HttpLimits& limits) {
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // get() checks only the first address; this holds the targets of redirects to the same two
  // schemes.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.whole.count()));
  // A declared length over the limit fails before any of the body arrives.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBody));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Signals would reach the whole game; timeouts work without them.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
}

Outcome fetch(const std::string& url, const HttpLimits& limits, std::atomic<bool>& stopping) {
  Outcome outcome;
  CurlPtr curl(curl_easy_init());
  if (!curl) return outcome;
  Received received;
  received.limit = limits.maxBody;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  applyLimits(curl.get(), limits);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &received);
  // libcurl calls the progress function only when NOPROGRESS is off, and abortWhenStopping depends
  // on that call.
  curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
  curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &stopping);
  const CURLcode result = curl_easy_perform(curl.get());
  long status = 0;
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
  if (result != CURLE_OK) {
    const char* why = received.tooLarge ? "the reply is larger than its limit" : curl_easy_strerror(result);
    log("request %s failed: %s", url.c_str(), why);
    return outcome;
  }
  // A reply such as 404 is still CURLE_OK for libcurl, so the status decides. Its body is passed
  // on with succeeded false.
  outcome.succeeded = status >= 200 && status < 300;
  outcome.body = std::move(received.body);
  return outcome;
}

}  // namespace

CurlHttpClient::CurlHttpClient(HttpLimits limits) : limits_(limits) {
  // Sets libcurl up once per process, before any thread of ours uses it.
  static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!started) log("libcurl could not start: every request will fail");
  for (int i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { work(); });
}

CurlHttpClient::~CurlHttpClient() {
  {
    // stopping_ is atomic, yet it is set under the mutex: otherwise a worker that has just tested
    // the wait condition and is not yet asleep could miss the wake-up, and join() would hang.
    std::scoped_lock lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void CurlHttpClient::get(const std::string& url, Completion done) {
  // Counted before the address check, since finish() leads to one being taken off for refused
  // addresses too.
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
      // Stopping comes before any request still waiting, so those are dropped.
      if (stopping_) return;
      request = std::move(waiting_.front());
      waiting_.pop_front();
    }
    // Runs without the lock, so that other workers can take requests meanwhile.
    Outcome outcome = fetch(request.url, limits_, stopping_);
    // A transfer aborted by the destructor ends here without a completion.
    if (stopping_) return;
    finish(std::move(request.done), outcome.succeeded, std::move(outcome.body));
  }
}

}  // namespace platform
