#pragma once

#include <httplib.h>

#include <atomic>
#include <mutex>
#include <string>

#include "server/GiftService.h"
#include "server/PictureFolder.h"
#include "server/ServerLog.h"

namespace server {

// How the HTTP side listens and what it accepts.
struct HttpSettings {
  std::string host = "127.0.0.1";
  int port = 8080;  // 0: any free port
  // Worker threads. Each connection holds one while it is open (kept alive
  // between requests), so this is also how many connections are served at once.
  int threads = 64;
};

// The library's server, closing its listening socket when it is destroyed
// without having served (the library itself only closes it in stop(), which
// does nothing before serving has started), so that no socket is left that
// takes connections and never answers them.
class ListeningServer : public httplib::Server {
 public:
  ~ListeningServer() override;
};

// The gift protocol and the pictures over HTTP, with one log line a request.
class GiftHttpServer {
 public:
  // The largest request body accepted; the game sends none.
  static constexpr std::size_t kMaxBodyBytes = 1024;

  GiftHttpServer(const PictureFolder& pictures, LogLine log, const HttpSettings& settings);

  // Binds the listening socket; false (after a log line) when the address cannot be had.
  bool bind();
  // The port bound, once bind succeeded.
  int port() const { return port_; }
  // Answers the protocol with service until stop() is called from another thread.
  void run(GiftService& service);
  // Stops serving: run() returns after the requests in progress are answered,
  // or at once if it has not started yet.
  void stop();

 private:
  void addRoutes();
  void addLogger();

  GiftService* service_ = nullptr;
  const PictureFolder& pictures_;
  LogLine log_;
  HttpSettings settings_;
  ListeningServer http_;
  int port_ = -1;
  std::mutex mutex_;
  bool stopRequested_ = false;
  bool running_ = false;
  std::atomic<bool> finished_ = false;
};

}  // namespace server
