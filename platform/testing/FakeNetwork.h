#pragma once

#include <string>
#include <vector>

#include "platform/services/FacebookShare.h"
#include "platform/services/HttpClient.h"
#include "platform/services/UrlOpener.h"

namespace platform {

// An HTTP client whose requests wait until a test answers them.
class FakeHttp : public HttpClient {
 public:
  struct Request {
    std::string url;
    Completion done;
    bool answered = false;
  };

  void get(const std::string& url, Completion done) override { requests.push_back({url, std::move(done)}); }
  // Answers the oldest unanswered request for an address starting with urlPrefix; false when none waits.
  bool answer(const std::string& urlPrefix, bool succeeded, const std::string& body);
  // Addresses of the requests not answered yet.
  std::vector<std::string> pendingUrls() const;

  std::vector<Request> requests;
};

// Remembers which addresses the game asked to open.
class FakeUrlOpener : public UrlOpener {
 public:
  bool openUrl(const std::string& url) override {
    opened.push_back(url);
    return accepts;
  }
  std::vector<std::string> opened;
  bool accepts = true;
};

// A share dialog that waits for a test to give its result.
class FakeFacebook : public FacebookShare {
 public:
  void dialog(const Parameters& parameters, Callback done) override {
    dialogs.push_back(parameters);
    pending = std::move(done);
  }
  // Completes the open dialog; false when none is open.
  bool finish(int resultCode, const std::string& message);

  std::vector<Parameters> dialogs;
  Callback pending;
};

}  // namespace platform
