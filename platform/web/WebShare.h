#pragma once

#include <functional>
#include <map>
#include <string>

namespace platform {

// The browser's share sheet (the Web Share API, which a phone's browser has)
// for the game's site. Where the browser has none, the caller's fallback
// runs instead (a share page opened in a new tab).
class WebShare {
 public:
  // outcome(0, "") when the player shared, (1, why) when not; called once, from the page's event loop.
  using Outcome = std::function<void(int code, const std::string& message)>;

  // Shares siteUrl, titled title.
  WebShare(std::string title, std::string siteUrl);
  ~WebShare();
  WebShare(const WebShare&) = delete;
  WebShare& operator=(const WebShare&) = delete;

  // Opens the share sheet and reports through outcome; without one, calls fallback and reports nothing.
  void share(Outcome outcome, const std::function<void()>& fallback);

  // The page's report that share id ended.
  static void finished(int id, int code, const char* message);

 private:
  std::string title_;
  std::string siteUrl_;
  int nextId_ = 1;
  std::map<int, Outcome> waiting_;
};

}  // namespace platform
