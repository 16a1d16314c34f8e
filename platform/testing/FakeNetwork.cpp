/*
 * Holds back the completions of requests and dialogs until a test triggers them, so the test
 * decides when and in which order results arrive.
 */
#include "platform/testing/FakeNetwork.h"

namespace platform {

bool FakeHttp::answer(const std::string& urlPrefix, bool succeeded, const std::string& body) {
  for (std::size_t i = 0; i < requests.size(); ++i) {
    if (requests[i].answered || requests[i].url.rfind(urlPrefix, 0) != 0) continue;
    // Marked before the completion runs, so an answer given from inside it goes to another
    // request.
    requests[i].answered = true;
    // Copy: the completion may send new requests, which moves the vector.
    Completion done = requests[i].done;
    done(succeeded, std::vector<char>(body.begin(), body.end()));
    return true;
  }
  return false;
}

std::vector<std::string> FakeHttp::pendingUrls() const {
  std::vector<std::string> urls;
  for (const Request& request : requests) {
    if (!request.answered) urls.push_back(request.url);
  }
  return urls;
}

bool FakeFacebook::finish(int resultCode, const std::string& message) {
  if (!pending) return false;
  Callback done = std::move(pending);
  // Cleared before the call, so a dialog opened by the callback stays pending.
  pending = nullptr;
  done(resultCode, message);
  return true;
}

}  // namespace platform
