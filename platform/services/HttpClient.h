#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Asynchronous HTTP GET. Completions are delivered on the main thread,
// from the frame loop, never from inside get().
class HttpClient {
 public:
  // succeeded is false for a transport failure or a status other than 2xx.
  using Completion = std::function<void(bool succeeded, std::vector<char> body)>;

  virtual ~HttpClient() = default;

  // Sends a GET request for url and calls done once with the outcome.
  virtual void get(const std::string& url, Completion done) = 0;
};

}  // namespace platform
