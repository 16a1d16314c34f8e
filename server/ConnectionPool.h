#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/PoolWaits.h"

namespace server {

// Database connections shared by the request threads: each thread borrows
// one for the length of an operation. Connections are opened on demand, up to
// a limit; a borrower waits while all are lent. A connection that reports
// itself broken is closed when it comes back, and a new one is opened later.
template <class Connection>
class ConnectionPool {
 public:
  using Opener = std::function<std::unique_ptr<Connection>()>;

  // A borrowed connection, handed back when the lease ends.
  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
        : pool_(pool), connection_(std::move(connection)) {}
    ~Lease() { pool_.giveBack(std::move(connection_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    Connection& operator*() const { return *connection_; }
    Connection* operator->() const { return connection_.get(); }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<Connection> connection_;
  };

  // open makes a new connection (and throws when it cannot); at most limit are open at once.
  ConnectionPool(Opener open, std::size_t limit) : open_(std::move(open)), limit_(limit) {}

  // Borrows an idle connection, opens one when none is idle and the limit allows, else waits.
  Lease borrow() {
    std::unique_lock lock(mutex_);
    const auto available = [this] { return !idle_.empty() || open_count_ < limit_; };
    if (!available()) {
      // Counted as it begins, so a wait that never ends still shows.
      ++waits_;
      const auto since = std::chrono::steady_clock::now();
      returned_.wait(lock, available);
      waitedNanoseconds_ += static_cast<std::uint64_t>(
          std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - since).count());
    }
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(connection));
    }
    ++open_count_;
    lock.unlock();
    try {
      return Lease(*this, open_());
    } catch (...) {
      lock.lock();
      --open_count_;
      returned_.notify_one();
      throw;
    }
  }

  // The waits for a connection so far; safe to call while others borrow.
  PoolWaits waits() const { return PoolWaits{waits_.load(), static_cast<double>(waitedNanoseconds_.load()) / 1e9}; }

 private:
  void giveBack(std::unique_ptr<Connection> connection) {
    std::lock_guard lock(mutex_);
    if (connection && connection->healthy()) {
      idle_.push_back(std::move(connection));
    } else {
      --open_count_;
    }
    returned_.notify_one();
  }

  Opener open_;
  std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<Connection>> idle_;
  std::size_t open_count_ = 0;
  std::atomic<std::uint64_t> waits_ = 0;
  std::atomic<std::uint64_t> waitedNanoseconds_ = 0;
};

}  // namespace server
