/*
 * Answers an operator's requests about a running server: its health, its metrics and a reload of
 * the schedule. answer chooses by path and method; /reload is settled first because it alone takes
 * POST, and past that point only GET and HEAD go on. health and reloaded write JSON, and their
 * status code carries the outcome too, so a probe need not read the body.
 */
#include "server/AdminRoutes.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "server/ServerCalendar.h"

namespace server {

namespace {

void text(rapidjson::Writer<rapidjson::StringBuffer>& writer, const std::string& value) {
  // The length is passed along, so a zero byte inside value does not cut it short; the writer
  // escapes what JSON requires.
  writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
}

std::string utcTime(std::time_t time) {
  std::tm utc{};
  // gmtime_r fills the caller's own struct, where gmtime would share one between threads.
  gmtime_r(&time, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return stamp;
}

}  // namespace

// The store, schedule and metrics are kept by reference and must outlive this object; the two
// functions are moved in and owned.
AdminRoutes::AdminRoutes(GiftStore& store, const ScheduleHolder& schedule, const ServerMetrics& metrics,
                         std::function<std::size_t()> openConnections, Reload reload)
    : store_(store),
      schedule_(schedule),
      metrics_(metrics),
      openConnections_(std::move(openConnections)),
      reload_(std::move(reload)) {}

HttpReply AdminRoutes::answer(const HttpRequest& request) const {
  // A change, so never a GET that a crawler or a prefetch could send.
  if (request.path == "/reload") {
    if (request.method == "POST") return reloaded();
    return HttpReply{405, {{"Allow", "POST"}}, "", std::nullopt, ""};
  }
  if (request.method != "GET" && request.method != "HEAD") return HttpReply{404, {}, "", std::nullopt, ""};
  if (request.path == "/healthz") return health();
  if (request.path == "/metrics") {
    // One call to state() supplies both the loading time and the problem count, instead of two
    // calls between which a reload could fall.
    const ScheduleHolder::State schedule = schedule_.state();
    const ServerMetrics::Gauges gauges{openConnections_(), store_.poolWaits(), schedule.loadedAt, schedule.problems};
    return HttpReply{200, {{"Content-Type", "text/plain; version=0.0.4; charset=utf-8"}, {"Cache-Control", "no-store"}},
                     metrics_.text(gauges), std::nullopt, ""};
  }
  return HttpReply{404, {}, "", std::nullopt, ""};
}

HttpReply AdminRoutes::reloaded() const {
  const std::vector<std::string> problems = reload_();
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.StartObject();
  writer.Key("reloaded");
  // An empty list is the sign of success, so it decides both this flag and the status below.
  writer.Bool(problems.empty());
  writer.Key("problems");
  writer.StartArray();
  for (const std::string& problem : problems) text(writer, problem);
  writer.EndArray();
  writer.EndObject();
  // 422: the file was read and refused; the schedule in force stays.
  return HttpReply{problems.empty() ? 200 : 422,
                   {{"Content-Type", "application/json; charset=utf-8"}, {"Cache-Control", "no-store"}},
                   buffer.GetString(),
                   std::nullopt,
                   ""};
}

HttpReply AdminRoutes::health() const {
  std::string databaseError;
  try {
    // The version is not used: the call shows whether the database answers. An exception becomes
    // the text that turns the status to 503 and reachable to false, and the rest of the report is
    // still written.
    store_.schemaVersion();
  } catch (const std::exception& error) {
    databaseError = error.what();
  }
  const ScheduleHolder::State schedule = schedule_.state();
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  writer.StartObject();
  writer.Key("status");
  writer.String(databaseError.empty() ? "ok" : "database unreachable");
  writer.Key("database");
  writer.StartObject();
  writer.Key("reachable");
  writer.Bool(databaseError.empty());
  writer.Key("store");
  text(writer, store_.description());
  if (!databaseError.empty()) {
    writer.Key("error");
    text(writer, databaseError);
  }
  writer.EndObject();
  writer.Key("schedule");
  writer.StartObject();
  writer.Key("file");
  text(writer, schedule_.file().string());
  writer.Key("loaded_at");
  text(writer, utcTime(schedule.loadedAt));
  writer.Key("problems_at_last_reading");
  writer.Uint64(schedule.problems);
  writer.EndObject();
  writer.Key("version");
  writer.String(GLACIMO_VERSION);
  writer.Key("time_zone");
  text(writer, timeZoneName());
  writer.EndObject();
  return HttpReply{databaseError.empty() ? 200 : 503,
                   {{"Content-Type", "application/json; charset=utf-8"}, {"Cache-Control", "no-store"}},
                   buffer.GetString(),
                   std::nullopt,
                   databaseError.empty() ? "" : "database failure"};
}

}  // namespace server
