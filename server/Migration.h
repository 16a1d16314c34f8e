#pragma once

#include <vector>

namespace server {

// One step of a database's schema: the statements that bring it from version - 1 to version.
struct Migration {
  int version;
  const char* statements;
};

// The schema steps of each backend, oldest first; a database records the last one applied.
const std::vector<Migration>& sqliteMigrations();
const std::vector<Migration>& postgresMigrations();

// The version of the newest step both backends know.
int latestSchemaVersion();

}  // namespace server
