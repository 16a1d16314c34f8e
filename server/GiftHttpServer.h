#pragma once

#include "server/AllowedOrigins.h"
#include "server/GiftRoutes.h"
#include "server/GiftService.h"
#include "server/HttpDaemon.h"
#include "server/HttpSettings.h"
#include "server/PictureFolder.h"
#include "server/ServerLog.h"

namespace server {

// The gift protocol and the pictures over HTTP, with one log line a request.
class GiftHttpServer {
 public:
  // The largest request body accepted; the game sends none.
  static constexpr std::size_t kMaxBodyBytes = HttpDaemon::kMaxBodyBytes;

  // Replies are readable from the browser pages of origins.
  GiftHttpServer(const PictureFolder& pictures, LogLine log, const HttpSettings& settings,
                 AllowedOrigins origins = {});

  // Binds the listening socket; false (after a log line) when the address cannot be had.
  bool bind() { return daemon_.bind(); }
  // The port bound, once bind succeeded.
  int port() const { return daemon_.port(); }
  // Answers the protocol with service until stop() is called from another
  // thread; false (after a log line) when serving could not start.
  bool run(GiftService& service);
  // Stops serving: run() stops accepting at once and returns once the
  // requests in progress are answered or the grace period is over; at once
  // if it has not started yet.
  void stop() { daemon_.stop(); }
  // The client connections open now.
  std::size_t openConnections() const { return daemon_.openConnections(); }
  // Tells observer of every request answered from now on; before run().
  void observe(HttpDaemon::Observer observer) { daemon_.observe(std::move(observer)); }

 private:
  const PictureFolder& pictures_;
  AllowedOrigins origins_;
  HttpDaemon daemon_;
};

}  // namespace server
