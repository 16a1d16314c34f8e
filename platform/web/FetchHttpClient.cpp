/*
 * Hands each GET to the page's script under a number and takes the outcome back through
 * glacimo_http_finished. get parks the completion in waiting_; a report or a refusal then posts a
 * task that looks the number up. Completions therefore run when deliverCompletions drains the
 * queue, not inside get.
 */
#include "platform/web/FetchHttpClient.h"

#include <emscripten.h>

#include "platform/services/Log.h"
#include "platform/services/WebAddress.h"

namespace platform {

namespace {

// The one client the page reports to.
FetchHttpClient* reportedTo = nullptr;

EM_JS(void, glacimoFetch, (int id, const char* url, int wholeMilliseconds, int maxBody), {
  GlacimoPage.http.get(id, UTF8ToString(url), wholeMilliseconds, maxBody);
});
EM_JS(void, glacimoFetchAbandonAll, (), { GlacimoPage.http.abandonAll(); });

}  // namespace

FetchHttpClient::FetchHttpClient(HttpLimits limits) : limits_(limits) { reportedTo = this; }

FetchHttpClient::~FetchHttpClient() {
  // Cleared first, so a report arriving from here on finds no client and is dropped.
  reportedTo = nullptr;
  glacimoFetchAbandonAll();
}

void FetchHttpClient::get(const std::string& url, Completion done) {
  const int id = nextId_++;
  waiting_.emplace(id, std::move(done));
  if (!isWebAddress(url)) {
    log("refused to fetch %s: only http and https addresses are fetched", url.c_str());
    complete(id, false, {});
    return;
  }
  glacimoFetch(id, url.c_str(), static_cast<int>(limits_.whole.count()), static_cast<int>(limits_.maxBody));
}

void FetchHttpClient::finished(int id, bool succeeded, const char* body, std::size_t size) {
  if (!reportedTo) return;
  std::vector<char> bytes;
  if (body && size <= reportedTo->limits_.maxBody) bytes.assign(body, body + size);
  // A body over the limit turns a reported success into a failure with no bytes.
  reportedTo->complete(id, succeeded && (!body || size <= reportedTo->limits_.maxBody), std::move(bytes));
}

void FetchHttpClient::complete(int id, bool succeeded, std::vector<char> body) {
  finished_.post([this, id, succeeded, body = std::move(body)]() mutable {
    const auto request = waiting_.find(id);
    if (request == waiting_.end()) return;
    Completion done = std::move(request->second);
    // Erased before the call, so outstanding no longer counts this request when its completion
    // runs.
    waiting_.erase(request);
    if (done) done(succeeded, std::move(body));
  });
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void glacimo_http_finished(int id, int succeeded, const char* body, int size) {
  platform::FetchHttpClient::finished(id, succeeded != 0, body, size < 0 ? 0 : static_cast<std::size_t>(size));
}
