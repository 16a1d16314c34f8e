/*
 * Makes SQLite wait out locks in fixed pauses; it keeps this object's address, so the object must
 * outlive the handler.
 */
#include "platform/sqlite/SqliteBusyWait.h"

#include <thread>

namespace platform {

void SqliteBusyWait::installOn(sqlite3* connection) const {
  sqlite3_busy_handler(connection, &SqliteBusyWait::tryAgain, const_cast<SqliteBusyWait*>(this));
}

int SqliteBusyWait::tryAgain(void* wait, int tries) {
  const auto& self = *static_cast<const SqliteBusyWait*>(wait);
  // A pause of 10 and a patience of 50 sleep five times, then give up.
  if (tries * self.pause_ >= self.patience_) return 0;
  std::this_thread::sleep_for(self.pause_);
  return 1;
}

}  // namespace platform
