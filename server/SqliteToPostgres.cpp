#include "server/SqliteToPostgres.h"

#include "server/PostgresConnection.h"
#include "server/SqliteConnection.h"

namespace server {

namespace {

// Opens a transaction on target for each batchRows rows written through it.
class BatchedWrites {
 public:
  BatchedWrites(PostgresConnection& target, int batchRows) : target_(target), batchRows_(batchRows) {}
  BatchedWrites(const BatchedWrites&) = delete;
  BatchedWrites& operator=(const BatchedWrites&) = delete;
  ~BatchedWrites() {
    if (open_) target_.rollback();
  }

  // Called before each row: ends a full batch and starts the next one.
  void beforeRow() {
    if (open_ && rows_ == batchRows_) finish();
    if (!open_) {
      target_.begin();
      open_ = true;
    }
    ++rows_;
  }

  // Commits what the open batch holds.
  void finish() {
    if (!open_) return;
    target_.commit();
    open_ = false;
    rows_ = 0;
  }

 private:
  PostgresConnection& target_;
  int batchRows_;
  bool open_ = false;
  int rows_ = 0;
};

}  // namespace

bool CopyReport::complete() const {
  return differingClaims.empty() && devicesInTarget >= devicesInFile && claimsInTarget >= claimsInFile;
}

CopyReport copySqliteToPostgres(const std::filesystem::path& file, const std::string& address, int batchRows) {
  SqliteConnection source(file);
  PostgresConnection target(address);
  target.migrate();
  CopyReport report;
  BatchedWrites writes(target, batchRows);
  source.readEverything(
      [&](const std::string& udid, std::time_t createdAt) {
        writes.beforeRow();
        ++report.devicesInFile;
        if (target.insertDevice(udid, createdAt)) ++report.devicesCopied;
      },
      [&](const std::string& udid, const ClaimedDay& day, std::time_t claimedAt) {
        // Identities go first, so a claim's identity is in PostgreSQL once its batch commits.
        writes.beforeRow();
        ++report.claimsInFile;
        if (target.insertClaim(udid, day, claimedAt)) {
          ++report.claimsCopied;
        } else if (target.selectClaims(udid, day.date, day.date) != std::vector<ClaimedDay>{day}) {
          report.differingClaims.push_back(udid + " " + toText(day.date));
        }
      });
  writes.finish();
  report.devicesInTarget = target.countDevices();
  report.claimsInTarget = target.countClaims();
  return report;
}

}  // namespace server
