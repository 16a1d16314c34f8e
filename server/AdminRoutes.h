#pragma once

#include <functional>
#include <string>

#include "server/GiftStore.h"
#include "server/HttpReply.h"
#include "server/HttpRequest.h"
#include "server/ScheduleHolder.h"
#include "server/ServerMetrics.h"

namespace server {

// What an operator's tools ask of a running server, on its admin address:
// GET /healthz (200, or 503 when the database cannot be reached) and
// GET /metrics (Prometheus' text format).
class AdminRoutes {
 public:
  // openConnections tells how many client connections the public address has open.
  AdminRoutes(GiftStore& store, const ScheduleHolder& schedule, const ServerMetrics& metrics,
              std::function<std::size_t()> openConnections);

  // The reply to request.
  HttpReply answer(const HttpRequest& request) const;

 private:
  HttpReply health() const;

  GiftStore& store_;
  const ScheduleHolder& schedule_;
  const ServerMetrics& metrics_;
  std::function<std::size_t()> openConnections_;
};

}  // namespace server
