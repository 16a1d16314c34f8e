#include "server/SqliteCheckpointer.h"

#include <utility>

#include "server/SignalFreeThread.h"

namespace server {

SqliteCheckpointer::SqliteCheckpointer(std::unique_ptr<SqliteConnection> connection)
    : connection_(std::move(connection)),
      thread_(
          [this](bool wholeLog) {
            try {
              wholeLog ? connection_->checkpointAndRestart() : connection_->checkpoint();
            } catch (const StoreError&) {
              // Nothing is lost: the log keeps every change and only grows until a
              // later checkpoint succeeds; the failing disk shows in the writes too.
            }
          },
          signalFreeThread) {}

// Without a thread the log only grows until a later ask starts one.
void SqliteCheckpointer::request() { thread_.request(); }

void SqliteCheckpointer::catchUp() { thread_.catchUp(); }

}  // namespace server
