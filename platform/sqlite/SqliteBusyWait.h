#pragma once

#include <sqlite3.h>

#include <chrono>

namespace platform {

// SQLite's busy handler: while another connection holds the lock a statement
// needs, it tries again after a short pause, until its patience has run out
// and the statement fails as busy. SQLite's own busy timeout sleeps a
// millisecond and more at once, far longer than the locks these stores take
// are held.
class SqliteBusyWait {
 public:
  // Tries again every pause until patience has passed.
  constexpr SqliteBusyWait(std::chrono::microseconds pause, std::chrono::microseconds patience)
      : pause_(pause), patience_(patience) {}

  // Makes this the busy handler of connection; the wait outlives the connection.
  void installOn(sqlite3* connection) const;

 private:
  static int tryAgain(void* wait, int tries);

  std::chrono::microseconds pause_;
  std::chrono::microseconds patience_;
};

}  // namespace platform
