#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace server {

// What a copy from a SQLite file into PostgreSQL found and did.
struct CopyReport {
  long long devicesInFile = 0;
  long long devicesCopied = 0;
  long long claimsInFile = 0;
  long long claimsCopied = 0;
  // What PostgreSQL holds afterwards, its own players included.
  long long devicesInTarget = 0;
  long long claimsInTarget = 0;
  // Days PostgreSQL already held with another gift than the file's, left as PostgreSQL had them.
  std::vector<std::string> differingClaims;
  // Whether every identity and claim of the file is now in PostgreSQL as the file has it.
  bool complete() const;
};

// Copies every identity and claim of the SQLite database file into the
// PostgreSQL database at address, whose schema it brings up to date first.
// Rows go in batches of batchRows, each batch one transaction, and a row
// PostgreSQL already holds is kept as it is, so that a copy cut short is
// finished by running it again and nothing is copied twice. Throws StoreError.
CopyReport copySqliteToPostgres(const std::filesystem::path& file, const std::string& address, int batchRows);

}  // namespace server
