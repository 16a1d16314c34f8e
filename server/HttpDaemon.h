#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>

#include "server/HttpReply.h"
#include "server/HttpRequest.h"
#include "server/HttpSettings.h"
#include "server/ListeningSocket.h"
#include "server/RequestDeadlines.h"
#include "server/ServerLog.h"

struct MHD_Connection;
struct MHD_Daemon;

namespace server {

struct HttpDaemonCallbacks;

// HTTP/1.1 on the library's event loop: a few threads, each watching many
// connections with epoll, so that an open connection costs a little memory
// and no thread, and a slow client holds up no one else. Everything a client
// controls is bounded by HttpSettings; one log line a request.
class HttpDaemon {
 public:
  // Answers one request; it runs on one of the daemon's threads.
  using Handler = std::function<HttpReply(const HttpRequest&)>;

  // Told of every answered request: its path as sent, status, outcome and time in seconds.
  using Observer = std::function<void(std::string_view path, unsigned status, std::string_view outcome, double seconds)>;

  // The largest request body accepted; the game sends none.
  static constexpr std::size_t kMaxBodyBytes = 1024;

  HttpDaemon(HttpSettings settings, LogLine log);
  ~HttpDaemon();
  HttpDaemon(const HttpDaemon&) = delete;
  HttpDaemon& operator=(const HttpDaemon&) = delete;

  // Binds the listening socket; false (after a log line) when the address cannot be had.
  bool bind();
  // The port bound, once bind succeeded.
  int port() const { return listener_ ? listener_->port() : -1; }
  // Answers requests with handler until stop() is called from another
  // thread, then stops accepting at once, lets the requests being answered
  // finish within the grace period and closes every connection. False (after
  // a log line) when serving could not start.
  bool run(const Handler& handler);
  // Ends run(), or makes it return at once if it has not started yet.
  void stop();
  // The connections open now.
  std::size_t openConnections() const { return deadlines_.openConnections(); }
  // Tells observer of every request answered from now on; before run().
  void observe(Observer observer) { observer_ = std::move(observer); }

 private:
  friend struct HttpDaemonCallbacks;

  // The refusal of a request whose body is too large; nothing when it is not.
  std::optional<HttpReply> refusal(MHD_Connection* connection) const;
  // The handler's reply to the request on connection.
  HttpReply answer(MHD_Connection* connection, const char* url, const char* method);
  // Waits for stop(), cutting off overdue requests meanwhile.
  void serveUntilStopped();
  // Stops accepting, waits up to the grace period for the requests in progress, and ends the library's threads.
  void shutDown(MHD_Daemon* daemon);
  void sweep();

  HttpSettings settings_;
  LogLine log_;
  std::optional<ListeningSocket> listener_;
  const Handler* handler_ = nullptr;
  RequestDeadlines deadlines_;
  Observer observer_;
  // Requests whose headers have arrived and whose reply has not yet gone.
  std::atomic<int> inProgress_ = 0;
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopRequested_ = false;
};

}  // namespace server
