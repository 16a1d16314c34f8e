#include "server/SqliteGiftStore.h"

namespace server {

namespace {

// The write-ahead log's length, in pages, that asks for a checkpoint (SQLite's own default).
constexpr int kCheckpointPages = 1000;
// The length at which the writer stops until the log has been copied back
// whole. Checkpoints beside a steady stream of commits never quite finish, and
// only a finished one lets the log start again from its beginning, so without
// this stop the log file would grow for as long as the stream lasts.
constexpr int kLongestLogPages = 4 * kCheckpointPages;

}  // namespace

SqliteGiftStore::SqliteGiftStore(const std::filesystem::path& file, std::size_t readers)
    : file_(file),
      // The first connection brings the schema up to date, so a bad file is reported at start.
      checkpointer_(std::make_unique<SqliteConnection>(file)),
      writer_(writerConnection(), [this] { keepTheLogShort(); }),
      readers_([file] { return std::make_unique<SqliteConnection>(file); }, readers) {}

std::unique_ptr<SqliteConnection> SqliteGiftStore::writerConnection() {
  auto connection = std::make_unique<SqliteConnection>(file_);
  connection->onCommit([this](int logPages) {
    logPages_ = logPages;
    if (logPages >= kCheckpointPages) checkpointer_.request();
  });
  return connection;
}

void SqliteGiftStore::keepTheLogShort() {
  if (logPages_ < kLongestLogPages) return;
  checkpointer_.catchUp();
  logPages_ = 0;
}

bool SqliteGiftStore::addDevice(const std::string& udid, std::time_t now) {
  bool added = false;
  writer_.write([&](SqliteConnection& connection) { added = connection.insertDevice(udid, now); });
  return added;
}

ClaimOutcome SqliteGiftStore::addClaim(const std::string& udid, const ClaimedDay& day, std::time_t now) {
  ClaimOutcome outcome = ClaimOutcome::claimed;
  writer_.write([&](SqliteConnection& connection) {
    // Inside the write transaction nobody else, in this process or another,
    // can claim the day between the look and the insert; the insert's unique
    // key stands behind it all the same. Looking first spares a repeated
    // claim the insert's work.
    if (connection.hasClaim(udid, day.date)) {
      outcome = ClaimOutcome::alreadyClaimed;
    } else if (connection.insertClaim(udid, day, now)) {
      outcome = ClaimOutcome::claimed;
    } else {
      outcome = connection.hasDevice(udid) ? ClaimOutcome::alreadyClaimed : ClaimOutcome::unknownDevice;
    }
  });
  return outcome;
}

std::vector<ClaimedDay> SqliteGiftStore::claims(const std::string& udid, CivilDate first, CivilDate last) {
  return readers_.borrow()->selectClaims(udid, first, last);
}

int SqliteGiftStore::schemaVersion() { return readers_.borrow()->schemaVersion(); }

}  // namespace server
