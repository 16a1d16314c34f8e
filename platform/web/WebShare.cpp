/*
 * Hands each share to the page's script under a fresh id and keeps its outcome in a map until the
 * page reports that id back through a plain C function, which finds the object by a file-wide
 * pointer.
 */
#include "platform/web/WebShare.h"

#include <emscripten.h>

namespace platform {

namespace {

WebShare* reportedTo = nullptr;

// False when the browser has no share sheet.
EM_JS(bool, glacimoShare, (int id, const char* title, const char* url), {
  return GlacimoPage.share(id, UTF8ToString(title), UTF8ToString(url));
});

}  // namespace

WebShare::WebShare(std::string title, std::string siteUrl) : title_(std::move(title)), siteUrl_(std::move(siteUrl)) {
  reportedTo = this;
}

WebShare::~WebShare() { reportedTo = nullptr; }

void WebShare::share(Outcome outcome, const std::function<void()>& fallback) {
  const int id = nextId_++;
  if (!glacimoShare(id, title_.c_str(), siteUrl_.c_str())) {
    fallback();
    return;
  }
  waiting_.emplace(id, std::move(outcome));
}

void WebShare::finished(int id, int code, const char* message) {
  if (!reportedTo) return;
  const auto found = reportedTo->waiting_.find(id);
  if (found == reportedTo->waiting_.end()) return;
  // Taken out and erased before the call, so a repeated report finds nothing and an outcome may
  // start another share without disturbing the map.
  Outcome outcome = std::move(found->second);
  reportedTo->waiting_.erase(found);
  if (outcome) outcome(code, message ? message : "");
}

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void glacimo_share_finished(int id, int code, const char* message) {
  platform::WebShare::finished(id, code, message);
}
