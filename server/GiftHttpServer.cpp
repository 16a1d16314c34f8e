/*
 * Joins the gift routes to the HTTP daemon, which calls them for each request it hands on.
 */
#include "server/GiftHttpServer.h"

namespace server {

GiftHttpServer::GiftHttpServer(const PictureFolder& pictures, LogLine log, const HttpSettings& settings,
                               AllowedOrigins origins)
    : pictures_(pictures), origins_(std::move(origins)), daemon_(settings, std::move(log)) {}

bool GiftHttpServer::run(GiftService& service) {
  const GiftRoutes routes(service, pictures_, origins_);
  // The handler refers to routes, a local that lives until this call returns.
  return daemon_.run([&routes](const HttpRequest& request) { return routes.answer(request); });
}

}  // namespace server
