#pragma once

#include <functional>
#include <string>
#include <vector>

#include "server/GiftStore.h"
#include "server/HttpReply.h"
#include "server/HttpRequest.h"
#include "server/ScheduleHolder.h"
#include "server/ServerMetrics.h"

namespace server {

// What an operator's tools ask of a running server, on its admin address:
// GET /healthz (200, or 503 when the database cannot be reached), GET
// /metrics (Prometheus' text format) and POST /reload (the schedule read
// again, as SIGHUP does).
class AdminRoutes {
 public:
  // Reads the schedule again: the problems that kept the old one in force, or none.
  using Reload = std::function<std::vector<std::string>()>;

  // openConnections tells how many client connections the public address has open.
  AdminRoutes(GiftStore& store, const ScheduleHolder& schedule, const ServerMetrics& metrics,
              std::function<std::size_t()> openConnections, Reload reload);

  // The reply to request.
  HttpReply answer(const HttpRequest& request) const;

 private:
  HttpReply health() const;
  HttpReply reloaded() const;

  GiftStore& store_;
  const ScheduleHolder& schedule_;
  const ServerMetrics& metrics_;
  std::function<std::size_t()> openConnections_;
  Reload reload_;
};

}  // namespace server
