#pragma once

// The reference for the gift server's load benchmark: libmicrohttpd with its
// internal epoll and a pool of threads, giving one fixed JSON reply to every
// request, with nothing else to do.
#include <microhttpd.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "ServerUnderTest.h"

namespace bench {

class MinimalReplyServer {
 public:
  // Serves body on a free port of 127.0.0.1 with threads threads.
  MinimalReplyServer(const std::string& body, unsigned threads) : body_(body) {
    reply_ = MHD_create_response_from_buffer(body_.size(), body_.data(), MHD_RESPMEM_PERSISTENT);
    MHD_add_response_header(reply_, "Content-Type", "application/json; charset=utf-8");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    daemon_ = MHD_start_daemon(MHD_USE_EPOLL_INTERNAL_THREAD, 0, nullptr, nullptr, &answer, this,
                               MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_THREAD_POOL_SIZE, threads,
                               MHD_OPTION_CONNECTION_LIMIT, 20000u, MHD_OPTION_END);
  }
  ~MinimalReplyServer() {
    if (daemon_) MHD_stop_daemon(daemon_);
    MHD_destroy_response(reply_);
  }
  MinimalReplyServer(const MinimalReplyServer&) = delete;
  MinimalReplyServer& operator=(const MinimalReplyServer&) = delete;

  // The port served; 0 when it did not start.
  int port() const {
    const MHD_DaemonInfo* info = daemon_ ? MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT) : nullptr;
    return info ? info->port : 0;
  }

 private:
  // The reply is queued once the request is whole, so the connection is kept alive.
  static MHD_Result answer(void* self, MHD_Connection* connection, const char*, const char*, const char*, const char*,
                           std::size_t*, void** context) {
    if (*context == nullptr) {
      *context = self;
      return MHD_YES;
    }
    return MHD_queue_response(connection, MHD_HTTP_OK, static_cast<MinimalReplyServer*>(self)->reply_);
  }

  std::string body_;
  MHD_Response* reply_ = nullptr;
  MHD_Daemon* daemon_ = nullptr;
};

// The reference in a process of its own, so that its connections take none of
// the benchmark's open files (which hold the other ends).
class MinimalReplyProcess {
 public:
  MinimalReplyProcess(const std::string& body, unsigned threads) {
    int ends[2];
    if (::pipe(ends) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      ::close(ends[0]);
      sigset_t stop;
      sigemptyset(&stop);
      sigaddset(&stop, SIGTERM);
      pthread_sigmask(SIG_BLOCK, &stop, nullptr);
      {
        const MinimalReplyServer server(body, threads);
        const int port = server.port();
        if (::write(ends[1], &port, sizeof port) != sizeof port) _exit(1);
        int signal = 0;
        sigwait(&stop, &signal);
      }
      _exit(0);
    }
    ::close(ends[1]);
    if (pid_ < 0 || ::read(ends[0], &port_, sizeof port_) != sizeof port_) port_ = 0;
    ::close(ends[0]);
  }
  ~MinimalReplyProcess() { stopChild(pid_); }
  MinimalReplyProcess(const MinimalReplyProcess&) = delete;
  MinimalReplyProcess& operator=(const MinimalReplyProcess&) = delete;

  // The port served; 0 when it did not start.
  int port() const { return port_; }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace bench
