#include "server/GiftHttpServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

// How many requests one kept-alive connection may carry before it is closed.
constexpr std::size_t kRequestsPerConnection = 10000;
constexpr time_t kKeepAliveSeconds = 5;
constexpr std::size_t kMaxLoggedPathBytes = 200;

// When the request being handled on this thread arrived at the router.
thread_local std::optional<Clock::time_point> requestStart;

// The path as it may appear in the log: no control characters (a decoded %0A
// would start a forged line) and not without end.
std::string loggablePath(const std::string& path) {
  std::string shown = path.substr(0, kMaxLoggedPathBytes);
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  if (path.size() > kMaxLoggedPathBytes) shown += "...";
  return shown;
}

void answer(httplib::Response& response, const Reply& reply) {
  response.status = reply.status;
  response.set_header("Cache-Control", "no-store");
  response.set_content(reply.body, "application/json; charset=utf-8");
}

}  // namespace

ListeningServer::~ListeningServer() {
  const socket_t socket = svr_sock_.exchange(INVALID_SOCKET);
  if (socket != INVALID_SOCKET) ::close(socket);
}

GiftHttpServer::GiftHttpServer(const PictureFolder& pictures, LogLine log, const HttpSettings& settings)
    : pictures_(pictures), log_(std::move(log)), settings_(settings) {
  // The library writes a reply's head and body separately; with Nagle's
  // algorithm on, the body then waits for the client's delayed acknowledgement
  // (about 40 ms) on kept-alive connections. It must be set before binding,
  // because it is set on the listening socket and accepted sockets inherit it.
  http_.set_tcp_nodelay(true);
  // The library's default also sets SO_REUSEPORT, which lets a second server
  // started by mistake share the port (and split the players between two
  // databases) instead of failing; SO_REUSEADDR alone still allows a quick restart.
  http_.set_socket_options([](socket_t socket) {
    const int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  const auto threads = static_cast<std::size_t>(settings_.threads);
  // The library owns and deletes the queue it is handed.
  http_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  http_.set_keep_alive_max_count(kRequestsPerConnection);
  http_.set_keep_alive_timeout(kKeepAliveSeconds);
  http_.set_read_timeout(5, 0);
  http_.set_write_timeout(5, 0);
  http_.set_payload_max_length(kMaxBodyBytes);
  addRoutes();
  addLogger();
}

void GiftHttpServer::addRoutes() {
  http_.Get("/api/v1/new_device.json",
            [this](const httplib::Request&, httplib::Response& response) { answer(response, service_->newDevice()); });
  http_.Get("/api/v1/records.json", [this](const httplib::Request& request, httplib::Response& response) {
    answer(response, service_->records(request.get_param_value("month_offset"), request.get_param_value("udid")));
  });
  http_.Get("/api/v1/today_gift.json", [this](const httplib::Request& request, httplib::Response& response) {
    answer(response, service_->todayGift(request.get_param_value("udid")));
  });
  http_.Get("/api/v1/ads.json",
            [this](const httplib::Request&, httplib::Response& response) { answer(response, service_->ads()); });
  http_.Get(R"(/pictures/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
    auto picture = pictures_.read(request.matches[1].str());
    if (!picture) {
      response.status = 404;
      return;
    }
    response.set_header("Cache-Control", "public, max-age=3600");
    response.set_content(std::move(picture->bytes), picture->mediaType.c_str());
  });
  http_.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    requestStart = Clock::now();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http_.set_exception_handler([this](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& caught) {
      log_(std::string("request failed: ") + caught.what());
    } catch (...) {
      log_("request failed");
    }
    response.status = 500;
  });
}

void GiftHttpServer::addLogger() {
  // One line a request: method, path (never the query, which holds the
  // player's identity), status and the time from routing to the reply.
  http_.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
    std::string line = request.method + " " + loggablePath(request.path) + " " + std::to_string(response.status);
    if (requestStart) {
      const std::chrono::duration<double, std::milli> took = Clock::now() - *requestStart;
      char time[32];
      std::snprintf(time, sizeof time, " %.2f ms", took.count());
      line += time;
      requestStart.reset();
    }
    log_(line);
  });
}

bool GiftHttpServer::bind() {
  if (settings_.port == 0) {
    port_ = http_.bind_to_any_port(settings_.host);
  } else if (http_.bind_to_port(settings_.host, settings_.port)) {
    port_ = settings_.port;
  }
  if (port_ <= 0) {
    log_("cannot listen on " + settings_.host + ":" + std::to_string(settings_.port) +
         " (address in use, not an address of this machine, or a port that needs privileges)");
    return false;
  }
  return true;
}

void GiftHttpServer::run(GiftService& service) {
  {
    const std::lock_guard lock(mutex_);
    if (stopRequested_) return;
    service_ = &service;
    running_ = true;
  }
  http_.listen_after_bind();
  finished_ = true;
}

void GiftHttpServer::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopRequested_ = true;
    if (!running_) return;
  }
  // The library ignores a stop that comes before its accept loop has started, so wait until it has.
  while (!http_.is_running() && !finished_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  http_.stop();
}

}  // namespace server
