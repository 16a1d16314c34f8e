#include "server/HttpDaemon.h"

#include <microhttpd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <thread>

namespace server {

namespace {

using Clock = RequestDeadlines::Clock;

constexpr std::size_t kMaxLoggedPathBytes = 200;
// The library keeps a request's line and headers in the connection's memory
// pool, of maxHeaderBytes, beside its own records of them and the reply's
// head, and refuses a request that does not fit (431, or 414 for the line;
// within the last hundred bytes or so the reply's head no longer fits either
// and the connection is closed without one). It zeroes the whole pool after
// each request, so every kept-alive connection holds all of it.

// One request, from its line to the end of its reply.
// Numbers the requests of every daemon of the process, so that a number names one line of the log.
std::atomic<std::uint64_t> requestsSoFar = 0;

struct RequestRecord {
  std::string path;  // as sent, without the query
  std::string method;
  std::string outcome;
  std::uint64_t id = 0;
  Clock::time_point started;
  bool presented = false;  // whether the handler has seen it
};

// The path as it may appear in the log: no control characters and not without end.
std::string loggablePath(std::string_view path) {
  std::string shown(path.substr(0, kMaxLoggedPathBytes));
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  if (path.size() > kMaxLoggedPathBytes) shown += "...";
  return shown;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

RequestDeadlines::Watch* watchOf(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  return info ? static_cast<RequestDeadlines::Watch*>(info->socket_context) : nullptr;
}

int socketOf(MHD_Connection* connection) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
  return info ? info->connect_fd : -1;
}

std::string lookup(MHD_Connection* connection, MHD_ValueKind kind, const char* name) {
  const char* value = MHD_lookup_connection_value(connection, kind, name);
  return value ? value : "";
}

bool bodyLargerThan(MHD_Connection* connection, std::size_t maxBytes) {
  if (MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING)) return true;
  const std::string length = lookup(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
  std::size_t bytes = 0;
  const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), bytes);
  return !length.empty() && (error != std::errc() || end != length.data() + length.size() || bytes > maxBytes);
}

MHD_Result send(MHD_Connection* connection, HttpReply& reply, std::uint64_t id) {
  MHD_Response* response = nullptr;
  if (reply.file) {
    response = MHD_create_response_from_fd_at_offset64(reply.file->length, reply.file->file.get(), reply.file->offset);
    if (response) reply.file->file.release();  // the library closes it with the response
  } else {
    response = MHD_create_response_from_buffer(reply.body.size(), reply.body.data(), MHD_RESPMEM_MUST_COPY);
  }
  if (!response) return MHD_NO;
  for (const auto& [name, value] : reply.headers) MHD_add_response_header(response, name.c_str(), value.c_str());
  // The same number as the request's log line, for a player's report to be found in the log.
  MHD_add_response_header(response, "X-Request-Id", std::to_string(id).c_str());
  const MHD_Result queued = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
  MHD_destroy_response(response);
  return queued;
}

}  // namespace

// The library's calls into the daemon, each on the thread of the connection concerned.
struct HttpDaemonCallbacks {
  static void onConnection(void* daemon, MHD_Connection* connection, void** context,
                           MHD_ConnectionNotificationCode code) {
    auto& self = *static_cast<HttpDaemon*>(daemon);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
      *context = self.deadlines_.opened(socketOf(connection));
    } else if (code == MHD_CONNECTION_NOTIFY_CLOSED && *context) {
      self.deadlines_.closed(static_cast<RequestDeadlines::Watch*>(*context));
      *context = nullptr;
    }
  }

  // The request line has arrived; what it returns follows the request to onCompleted.
  static void* onRequestLine(void*, const char* uri, MHD_Connection* connection) {
    if (auto* watch = watchOf(connection)) RequestDeadlines::lineArrived(watch);
    const std::string_view line(uri);
    auto record = std::make_unique<RequestRecord>();
    record->path = loggablePath(line.substr(0, line.find('?')));
    return record.release();
  }

  // Called once the headers have arrived, again for each part of a body, and
  // once more when the request is whole: only then may a reply be queued
  // without the library closing the connection after it.
  static MHD_Result onRequest(void* daemon, MHD_Connection* connection, const char* url, const char* method,
                              const char*, const char*, std::size_t* uploadBytes, void** context) {
    auto& self = *static_cast<HttpDaemon*>(daemon);
    auto* record = static_cast<RequestRecord*>(*context);
    if (!record) return MHD_NO;
    if (!record->presented) {
      record->presented = true;
      record->method = method;
      record->id = ++requestsSoFar;
      record->started = Clock::now();
      ++self.inProgress_;
      if (auto* watch = watchOf(connection)) RequestDeadlines::headersArrived(watch);
      // Refused before its body is read; the library then closes the connection.
      if (auto refusal = self.refusal(connection)) return send(connection, *refusal, record->id);
      return MHD_YES;
    }
    if (*uploadBytes > 0) {
      *uploadBytes = 0;  // a small body, read and dropped
      return MHD_YES;
    }
    HttpReply reply = self.answer(connection, url, method);
    record->outcome = std::move(reply.outcome);
    return send(connection, reply, record->id);
  }

  static void onCompleted(void* daemon, MHD_Connection* connection, void** context, MHD_RequestTerminationCode code) {
    auto& self = *static_cast<HttpDaemon*>(daemon);
    const std::unique_ptr<RequestRecord> record(static_cast<RequestRecord*>(*context));
    *context = nullptr;
    if (!record) return;
    const MHD_ConnectionInfo* status = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_HTTP_STATUS);
    const unsigned code_sent = status ? status->http_status : 0;
    if (record->presented) {
      --self.inProgress_;
      const std::chrono::duration<double> took = Clock::now() - record->started;
      char time[32];
      std::snprintf(time, sizeof time, "%.2f ms", took.count() * 1000);
      std::string line = record->method + " " + record->path + " " + std::to_string(code_sent) + " ";
      if (!record->outcome.empty()) line += record->outcome + " ";
      line += time;
      line += " #" + std::to_string(record->id);
      if (code != MHD_REQUEST_TERMINATED_COMPLETED_OK) line += " (not sent whole)";
      self.log_(line);
      if (self.observer_) self.observer_(record->path, code_sent, record->outcome, took.count());
    } else if (code_sent != 0) {
      // Refused by the library itself before the handler saw it, such as headers too large.
      self.log_("- " + record->path + " " + std::to_string(code_sent));
    }
    if (code == MHD_REQUEST_TERMINATED_COMPLETED_OK) {
      if (auto* watch = watchOf(connection)) RequestDeadlines::answered(watch);
    }
  }

  // Decodes %XX in place, except %00, which stays as it is: a decoded zero
  // would end the path early, so that "a.png%00.txt" would be read as "a.png".
  static std::size_t unescape(void*, MHD_Connection*, char* text) {
    char* out = text;
    for (const char* in = text; *in; ++in) {
      const int high = in[0] == '%' ? hexDigit(in[1]) : -1;
      const int low = high >= 0 ? hexDigit(in[2]) : -1;
      if (low >= 0 && (high | low) != 0) {
        *out++ = static_cast<char>(high * 16 + low);
        in += 2;
      } else {
        *out++ = *in;
      }
    }
    *out = '\0';
    return static_cast<std::size_t>(out - text);
  }
};

HttpDaemon::HttpDaemon(HttpSettings settings, LogLine log)
    : settings_(std::move(settings)), log_(std::move(log)), deadlines_(std::chrono::seconds(settings_.requestSeconds)) {}

HttpDaemon::~HttpDaemon() = default;

bool HttpDaemon::bind() {
  std::string error;
  listener_ = ListeningSocket::open(settings_.host, settings_.port, &error);
  if (!listener_) {
    log_("cannot listen on " + settings_.host + ":" + std::to_string(settings_.port) + ": " + error);
    return false;
  }
  return true;
}

std::optional<HttpReply> HttpDaemon::refusal(MHD_Connection* connection) const {
  if (!bodyLargerThan(connection, kMaxBodyBytes)) return std::nullopt;
  return HttpReply{413, {{"Connection", "close"}}, "", std::nullopt, ""};
}

HttpReply HttpDaemon::answer(MHD_Connection* connection, const char* url, const char* method) {
  const HttpRequest request{
      method,
      url,
      [connection](const char* name) { return lookup(connection, MHD_GET_ARGUMENT_KIND, name); },
      [connection](const char* name) { return lookup(connection, MHD_HEADER_KIND, name); },
  };
  try {
    return (*handler_)(request);
  } catch (const std::exception& error) {
    log_(std::string("request failed: ") + error.what());
  } catch (...) {
    log_("request failed");
  }
  return HttpReply{500, {}, "", std::nullopt, ""};
}

bool HttpDaemon::run(const Handler& handler) {
  {
    const std::lock_guard lock(mutex_);
    if (stopRequested_) return true;
  }
  if (!listener_) {
    log_("cannot serve before the address is bound");
    return false;
  }
  handler_ = &handler;
  // A client that goes away while a picture is sent would otherwise end the
  // process with SIGPIPE where the library sends from the file.
  ::signal(SIGPIPE, SIG_IGN);
  const auto toUnsigned = [](int value) { return static_cast<unsigned>(value); };
  MHD_Daemon* daemon = MHD_start_daemon(
      MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_ITC, 0, nullptr, nullptr, &HttpDaemonCallbacks::onRequest, this,
      MHD_OPTION_LISTEN_SOCKET, listener_->get(),
      MHD_OPTION_THREAD_POOL_SIZE, toUnsigned(settings_.threads),
      MHD_OPTION_CONNECTION_LIMIT, toUnsigned(settings_.maxConnections),
      MHD_OPTION_PER_IP_CONNECTION_LIMIT, toUnsigned(settings_.maxConnectionsPerAddress),
      MHD_OPTION_CONNECTION_TIMEOUT, toUnsigned(settings_.idleSeconds),
      MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<std::size_t>(settings_.maxHeaderBytes),
      MHD_OPTION_NOTIFY_CONNECTION, &HttpDaemonCallbacks::onConnection, this,
      MHD_OPTION_NOTIFY_COMPLETED, &HttpDaemonCallbacks::onCompleted, this,
      MHD_OPTION_URI_LOG_CALLBACK, &HttpDaemonCallbacks::onRequestLine, this,
      MHD_OPTION_UNESCAPE_CALLBACK, &HttpDaemonCallbacks::unescape, this,
      MHD_OPTION_SIGPIPE_HANDLED_BY_APP, 1,
      MHD_OPTION_END);
  if (!daemon) {
    log_("cannot start serving on " + settings_.host + ":" + std::to_string(port()));
    return false;
  }
  listener_->release();  // the library has it now, and closes it
  serveUntilStopped();
  shutDown(daemon);
  return true;
}

void HttpDaemon::serveUntilStopped() {
  std::unique_lock lock(mutex_);
  while (!stopRequested_) {
    if (stopped_.wait_for(lock, deadlines_.sweepInterval(), [this] { return stopRequested_; })) break;
    lock.unlock();
    sweep();
    lock.lock();
  }
}

void HttpDaemon::shutDown(MHD_Daemon* daemon) {
  // New connections are refused at once: a listening socket that is shut down
  // listens no more. It is closed only once the library has stopped, because
  // its threads take the socket out of their epoll sets a little later, and a
  // closed descriptor could meanwhile be reused by another file.
  const int listening = MHD_quiesce_daemon(daemon);
  if (listening >= 0) ::shutdown(listening, SHUT_RDWR);
  const auto deadline = Clock::now() + std::chrono::seconds(settings_.graceSeconds);
  while (inProgress_ > 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    sweep();
  }
  if (inProgress_ > 0) log_("closing " + std::to_string(inProgress_) + " requests still in progress");
  MHD_stop_daemon(daemon);
  if (listening >= 0) ::close(listening);
}

void HttpDaemon::sweep() {
  if (const std::size_t cut = deadlines_.sweep(); cut > 0) {
    log_("closed " + std::to_string(cut) + " connections whose request took over " +
         std::to_string(settings_.requestSeconds) + " s");
  }
}

void HttpDaemon::stop() {
  {
    const std::lock_guard lock(mutex_);
    stopRequested_ = true;
  }
  stopped_.notify_all();
}

}  // namespace server
