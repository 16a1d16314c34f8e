/*
 * Turns the command line and two environment variables into ServerOptions, or into an error text,
 * a request for help or one for the version. parseOptions splits each argument into flag and
 * value, looks the flag up in the table that rules() builds, and lets the rule found check the
 * value and store it. A rule returns nothing when the value is good and an error text otherwise,
 * and the first error ends the parsing. The functions after it work out settings that depend on
 * others, so they are to be called on finished options.
 */
#include "server/ServerOptions.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace server {

namespace {

// kMaxThreads also bounds --database-connections, whose error text spells out 1024, as the usage
// text does; a new limit has to be written there as well.
constexpr int kMaxThreads = 1024;
constexpr int kMaxSeconds = 3600;
constexpr int kMaxConnections = 1000000;

// The number must fill the whole text: "10s", " 10", "+10" and an empty text are refused, and so
// is one too large for int. A minus sign is read, so callers check the lowest value themselves.
std::optional<int> wholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "ADDR:PORT" or "[IPv6]:PORT" into the settings; an error text when it is neither.
std::optional<std::string> readListen(const std::string& value, HttpSettings& http) {
  // Split at the last colon, as an IPv6 address holds colons itself: "[::1]:8080" gives port 8080
  // and host "[::1]", stored below without its brackets.
  const auto colon = value.rfind(':');
  const auto port = colon == std::string::npos ? std::nullopt : wholeNumber(std::string_view(value).substr(colon + 1));
  std::string host = colon == std::string::npos ? std::string() : value.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (!port || *port < 0 || *port > 65535 || host.empty()) {
    return "--listen wants ADDRESS:PORT such as 127.0.0.1:8080 or [::1]:8080, not \"" + value + "\"";
  }
  http.host = host;
  http.port = *port;
  return std::nullopt;
}

std::optional<std::string> readSiteUrl(const std::string& value, std::string& siteUrl) {
  std::string url = value;
  if (!url.empty() && url.back() == '/') url.pop_back();
  const auto scheme = url.find("://");
  const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  if (!web || url.size() == scheme + 3 || url.find('/', scheme + 3) != std::string::npos) {
    return "--site-url wants a scheme and host such as https://gifts.example.com, not \"" + value + "\"";
  }
  siteUrl = url;
  return std::nullopt;
}

// A password written into the database address: "user:password@" or a "password=" setting.
bool holdsPassword(const std::string& database) {
  // The caller has checked that the address starts with a PostgreSQL scheme, so "://" is there.
  const auto start = database.find("://") + 3;
  const auto at = database.find('@', start);
  const auto colon = database.find(':', start);
  return (at != std::string::npos && colon < at) || database.find("password=") != std::string::npos;
}

std::optional<std::string> readDatabase(const std::string& value, std::string& database) {
  if (value.empty()) return "--database wants a SQLite file or a postgresql:// address";
  if (isPostgresAddress(value) && holdsPassword(value)) {
    return "--database must not carry a password, where every user of the machine can read it: put the password "
           "in PGPASSWORD or a password file (PGPASSFILE), or the whole address in GLACIMO_SERVER_DATABASE";
  }
  database = value;
  return std::nullopt;
}

// A comma-separated list of origins, as GLACIMO_ALLOW_ORIGINS holds them.
std::optional<std::string> readOrigins(const std::string& list, AllowedOrigins& origins) {
  std::size_t start = 0;
  // The last item ends at list.size(), which makes start one more than that and ends the loop. "a,
  // b" has 4 characters: the items are "a" and " b", then start is 5.
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    std::string_view item = std::string_view(list).substr(start, comma - start);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    if (!item.empty()) {
      std::string origin;
      if (auto problem = AllowedOrigins::problemWith(item, &origin)) return "GLACIMO_ALLOW_ORIGINS: " + *problem;
      origins.add(origin);
    }
    start = comma + 1;
  }
  return std::nullopt;
}

using Rule = std::function<std::optional<std::string>(const std::string& value, ServerOptions& options)>;

// The pointer to member lets one rule serve several options. flag is kept as a pointer, so it must
// outlive the rule, as the literals in rules() do.
Rule pathRule(std::filesystem::path ServerOptions::*member, const char* flag) {
  return [member, flag](const std::string& value, ServerOptions& options) -> std::optional<std::string> {
    if (value.empty()) return std::string(flag) + " wants a path";
    options.*member = value;
    return std::nullopt;
  };
}

// A whole number from lowest to highest into one of the HTTP settings.
Rule numberRule(int HttpSettings::*member, const char* flag, int lowest, int highest) {
  // Captured by copy, because the rule is called after numberRule has returned.
  return [=](const std::string& value, ServerOptions& options) -> std::optional<std::string> {
    const auto number = wholeNumber(value);
    if (!number || *number < lowest || *number > highest) {
      return std::string(flag) + " wants " + std::to_string(lowest) + " to " + std::to_string(highest) + ", not \"" +
             value + "\"";
    }
    options.http.*member = *number;
    return std::nullopt;
  };
}

// Built at the first call and the same table afterwards, so an iterator from one call can be
// compared with end() from another.
const std::map<std::string, Rule>& rules() {
  static const std::map<std::string, Rule> table = {
      {"--listen", [](const std::string& v, ServerOptions& o) { return readListen(v, o.http); }},
      {"--database", [](const std::string& v, ServerOptions& o) { return readDatabase(v, o.database); }},
      {"--admin-listen",
       [](const std::string& v, ServerOptions& o) -> std::optional<std::string> {
         // An operator's few tools: a couple of threads and connections are plenty.
         HttpSettings admin{"", 0, 2};
         admin.maxConnections = 64;
         admin.maxConnectionsPerAddress = 64;
         // readListen's messages begin with "--listen"; that part is cut off and the right flag
         // put before the rest, so those messages must keep their beginning.
         if (auto error = readListen(v, admin)) return "--admin-listen" + error->substr(std::string("--listen").size());
         o.admin = admin;
         return std::nullopt;
       }},
      {"--schedule", pathRule(&ServerOptions::schedule, "--schedule")},
      {"--pictures", pathRule(&ServerOptions::pictures, "--pictures")},
      {"--site-url", [](const std::string& v, ServerOptions& o) { return readSiteUrl(v, o.siteUrl); }},
      {"--time-zone",
       [](const std::string& v, ServerOptions& o) -> std::optional<std::string> {
         // Taken unchecked, empty included; useTimeZone is what tests a name against the zone
         // folder.
         o.timeZone = v;
         return std::nullopt;
       }},
      {"--threads", numberRule(&HttpSettings::threads, "--threads", 1, kMaxThreads)},
      {"--request-timeout", numberRule(&HttpSettings::requestSeconds, "--request-timeout", 1, kMaxSeconds)},
      {"--max-header-bytes", numberRule(&HttpSettings::maxHeaderBytes, "--max-header-bytes", 1024, 1024 * 1024)},
      {"--idle-timeout", numberRule(&HttpSettings::idleSeconds, "--idle-timeout", 1, kMaxSeconds)},
      {"--max-connections", numberRule(&HttpSettings::maxConnections, "--max-connections", 1, kMaxConnections)},
      {"--max-connections-per-address",
       numberRule(&HttpSettings::maxConnectionsPerAddress, "--max-connections-per-address", 1, kMaxConnections)},
      {"--grace-period", numberRule(&HttpSettings::graceSeconds, "--grace-period", 0, kMaxSeconds)},
      {"--database-connections",
       [](const std::string& v, ServerOptions& o) -> std::optional<std::string> {
         const auto connections = wholeNumber(v);
         if (!connections || *connections < 1 || *connections > kMaxThreads) {
           return "--database-connections wants 1 to 1024, not \"" + v + "\"";
         }
         o.databaseConnections = *connections;
         return std::nullopt;
       }},
      {"--allow-origin",
       [](const std::string& v, ServerOptions& o) -> std::optional<std::string> {
         std::string origin;
         if (auto problem = AllowedOrigins::problemWith(v, &origin)) return "--allow-origin: " + *problem;
         // Added rather than replaced, so the flag may be given again.
         o.allowedOrigins.add(origin);
         return std::nullopt;
       }},
      {"--ready-file",
       [](const std::string& v, ServerOptions& o) -> std::optional<std::string> {
         if (v.empty()) return std::string("--ready-file wants a path");
         o.readyFile = v;
         return std::nullopt;
       }},
      {"--check-schedule",
       [](const std::string& v, ServerOptions& o) -> std::optional<std::string> {
         if (v.empty()) return std::string("--check-schedule wants a schedule file");
         // Parsing goes on after this, so a --pictures given later is still read.
         o.scheduleToCheck = v;
         return std::nullopt;
       }},
  };
  return table;
}

}  // namespace

// rfind from position 0 can match only at the start, so this is a prefix test. Whatever lacks
// these prefixes, a differently cased one included, is not taken as PostgreSQL.
bool isPostgresAddress(const std::string& database) {
  return database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0;
}

// The order sets what wins: the environment's database first, then the flags, which overwrite it,
// then the environment's origins if no flag gave any. For a flag given twice the last value holds,
// except --allow-origin, which gathers them.
ParsedOptions parseOptions(const std::vector<std::string>& arguments, const Environment& environment) {
  ServerOptions options;
  // From the environment, a password in the address is as private as PGPASSWORD would be.
  if (auto database = environment("GLACIMO_SERVER_DATABASE"); database && !database->empty()) {
    options.database = *database;
  }
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string flag = arguments[i];
    std::optional<std::string> value;
    // Split at the first "=", so the value may hold more: "--schedule=a=b.json" gives "a=b.json".
    if (const auto equals = flag.find('='); flag.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = flag.substr(equals + 1);
      flag = flag.substr(0, equals);
    }
    // Takes effect as soon as it is reached, so arguments after it are not looked at, while a
    // faulty one before it is reported instead.
    if (flag == "--help" || flag == "-h") return ParsedOptions{std::nullopt, true, ""};
    if (flag == "--version") return ParsedOptions{std::nullopt, false, "", true};
    const auto rule = rules().find(flag);
    if (rule == rules().end()) return ParsedOptions{std::nullopt, false, "unknown flag " + flag + " (see --help)"};
    // "--time-zone=" has a value, an empty one, and leaves the next argument alone.
    if (!value) {
      if (i + 1 == arguments.size()) return ParsedOptions{std::nullopt, false, flag + " wants a value"};
      // The next argument is taken whatever it looks like: in "--schedule --threads" the path is
      // "--threads".
      value = arguments[++i];
    }
    if (auto error = rule->second(*value, options)) return ParsedOptions{std::nullopt, false, *error};
  }
  // The environment's origins count only where the command line names none.
  if (auto origins = environment("GLACIMO_ALLOW_ORIGINS"); origins && !options.allowedOrigins.any()) {
    if (auto error = readOrigins(*origins, options.allowedOrigins)) return ParsedOptions{std::nullopt, false, *error};
  }
  return ParsedOptions{std::move(options), false, ""};
}

// Worked out after parsing, so --threads counts wherever it stood on the command line: for SQLite
// with --threads 8 this gives 8.
int databaseConnectionsOf(const ServerOptions& options) {
  if (options.databaseConnections) return *options.databaseConnections;
  return isPostgresAddress(options.database) ? kPostgresConnections : options.http.threads;
}

// The port is passed in, since options.http.port may be 0, which stands for any free port.
std::string siteUrlOf(const ServerOptions& options, int boundPort) {
  if (!options.siteUrl.empty()) return options.siteUrl;
  const bool ipv6 = options.http.host.find(':') != std::string::npos;
  const std::string host = ipv6 ? "[" + options.http.host + "]" : options.http.host;
  return "http://" + host + ":" + std::to_string(boundPort);
}

std::string usageText() {
  // Plain text that nothing ties to the code: a flag, default or limit changed above has to be
  // changed here by hand.
  return R"(Usage: glacimo-server [OPTION]...
The gift server of Glacimo Factory: player identities, the monthly gift
records, today's gift and the banner, over HTTP, and the coupon and banner
pictures as files.

  --listen ADDR:PORT     where to listen (default 127.0.0.1:8080; port 0 takes
                         any free port; [::1]:8080 for IPv6)
  --admin-listen ADDR:PORT
                         also serve GET /healthz (200, or 503 when the
                         database cannot be reached), GET /metrics
                         (Prometheus' text format) and POST /reload (the
                         schedule read again) on this address, meant for the
                         operator's network only (default: not served)
  --database DB          a SQLite file (default glacimo-server.db, created when
                         missing) or a PostgreSQL address postgresql://USER@HOST/NAME;
                         default from $GLACIMO_SERVER_DATABASE when set. A
                         password goes in PGPASSWORD or a PGPASSFILE, never here
  --database-connections N
                         database connections open at once, 1 to 1024
                         (default 16 for PostgreSQL; for SQLite one per thread
                         for reading, and one more that makes every write)
  --schedule FILE        the gift schedule, JSON (default schedule.json)
  --pictures DIR         the folder of coupon and banner pictures (default pictures)
  --site-url URL         the scheme and host players reach this server at, used
                         in the banner's picture address (default http://ADDR:PORT)
  --time-zone ZONE       the time zone of the gift calendar's days, e.g.
                         Asia/Taipei (default: the system's)
  --threads N            threads that read requests and write replies, 1 to
                         1024 (default 16); each serves many connections
  --request-timeout S    a request's line and headers must arrive whole within
                         S seconds of its first byte, however they are paced,
                         or the connection is closed (default 10)
  --max-header-bytes N   the memory a connection has for a request's line and
                         headers, 1024 to 1048576 bytes (default 16384); what
                         does not fit is answered 431 (or 414) and the
                         connection closed
  --idle-timeout S       a connection that sends and receives nothing for S
                         seconds is closed, kept alive or not (default 30)
  --max-connections N    connections open at once (default 10000); beyond it
                         new ones are closed at once, those open are served
  --max-connections-per-address N
                         connections open at once from one client address
                         (default 256)
  --grace-period S       after SIGTERM, how long requests being answered have
                         to finish before every connection is closed (default 5)
  --allow-origin ORIGIN  let the scripts of web pages from ORIGIN (such as
                         https://play.example.com: a scheme, a host and an
                         optional port, nothing after) read the replies; may
                         be given again for more; default from
                         $GLACIMO_ALLOW_ORIGINS (comma-separated), else none
  --ready-file FILE      once listening, write the address served to FILE (and
                         the admin address on a second line)
  --check-schedule FILE  check a schedule (its pictures against --pictures),
                         say what is wrong, and exit: 0 when sound, 2 when not
  --version              show the server's version
  -h, --help             show this text

Signals: SIGTERM or SIGINT stops accepting at once and stops the server once
the requests being answered are done, within the grace period;
SIGHUP (or POST /reload on the admin address) reads the schedule again (a
faulty one is refused and the old one kept).
Exit status: 0 after a clean stop, 1 when the database or the address cannot
be used, 2 for a bad command line, time zone or schedule.
)";
}

}  // namespace server
