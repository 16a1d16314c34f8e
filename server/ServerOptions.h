#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/AllowedOrigins.h"
#include "server/HttpSettings.h"

namespace server {

// Everything the server is told on its command line and in its environment.
struct ServerOptions {
  HttpSettings http;
  // Where /healthz and /metrics are served; nowhere unless told.
  std::optional<HttpSettings> admin;
  // A SQLite file, or a postgresql:// (postgres://) address.
  std::string database = "glacimo-server.db";
  // Database connections open at once; unset: kPostgresConnections for
  // PostgreSQL, one per thread for SQLite (which reads through them and
  // writes through one more).
  std::optional<int> databaseConnections;
  std::filesystem::path schedule = "schedule.json";
  std::filesystem::path pictures = "pictures";
  // The scheme and host players reach the server at; empty: http://LISTEN-ADDRESS.
  std::string siteUrl;
  // The browser pages that may read the replies; none unless told.
  AllowedOrigins allowedOrigins;
  // Empty: the system's time zone.
  std::string timeZone;
  std::optional<std::filesystem::path> readyFile;
  // Set for --check-schedule: check this file and exit.
  std::optional<std::filesystem::path> scheduleToCheck;
};

// The outcome of reading the command line.
struct ParsedOptions {
  std::optional<ServerOptions> options;
  bool helpRequested = false;
  std::string error;
  bool versionRequested = false;
};

// Reads an environment variable: its value, or nothing when unset.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;

// Reads the arguments (without the program name) and the environment.
ParsedOptions parseOptions(const std::vector<std::string>& arguments, const Environment& environment);

// The --help text.
std::string usageText();

// The site address to hand out: the configured one, else one made from the listening address and port.
std::string siteUrlOf(const ServerOptions& options, int boundPort);

// Whether database names a PostgreSQL database rather than a SQLite file.
bool isPostgresAddress(const std::string& database);

// How many connections to PostgreSQL a server holds unless told: a few
// processes stay well inside PostgreSQL's default limit of 100.
constexpr int kPostgresConnections = 16;

// The number of database connections the options call for.
int databaseConnectionsOf(const ServerOptions& options);

}  // namespace server
