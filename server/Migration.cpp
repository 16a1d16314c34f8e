#include "server/Migration.h"

namespace server {

// Dates are kept as "YYYY-MM-DD" text in SQLite (they sort as dates) and as
// DATE in PostgreSQL. A claim keeps the gift as it was handed out, so a later
// change of the schedule does not rewrite what a player already received.
const std::vector<Migration>& sqliteMigrations() {
  static const std::vector<Migration> steps = {
      {1, R"sql(
CREATE TABLE devices (
  udid TEXT PRIMARY KEY,
  created_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE TABLE claims (
  udid TEXT NOT NULL REFERENCES devices (udid),
  day TEXT NOT NULL,
  gift_type TEXT NOT NULL CHECK (gift_type IN ('none', 'icecream', 'coupon')),
  add_score INTEGER NOT NULL,
  picture TEXT NOT NULL,
  description TEXT NOT NULL,
  claimed_at INTEGER NOT NULL,
  PRIMARY KEY (udid, day)
) WITHOUT ROWID;
)sql"},
  };
  return steps;
}

const std::vector<Migration>& postgresMigrations() {
  static const std::vector<Migration> steps = {
      {1, R"sql(
CREATE TABLE devices (
  udid TEXT PRIMARY KEY,
  created_at BIGINT NOT NULL
);
CREATE TABLE claims (
  udid TEXT NOT NULL REFERENCES devices (udid),
  day DATE NOT NULL,
  gift_type TEXT NOT NULL CHECK (gift_type IN ('none', 'icecream', 'coupon')),
  add_score INTEGER NOT NULL,
  picture TEXT NOT NULL,
  description TEXT NOT NULL,
  claimed_at BIGINT NOT NULL,
  PRIMARY KEY (udid, day)
);
)sql"},
  };
  return steps;
}

int latestSchemaVersion() { return sqliteMigrations().back().version; }

}  // namespace server
