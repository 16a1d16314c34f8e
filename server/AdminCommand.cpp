/*
 * Runs one operator command on the gift database or the schedule file and turns its outcome into
 * an exit status. runAdminCommand splits the arguments into leading words and the settings after
 * them, parses the settings, then hands over to backUp, showSchedule, migrate, showPlayer or
 * grant. The player commands set the time zone before they ask the calendar for a day, and check
 * each word before they open the store, so a mistyped command never reaches the database.
 */
#include "server/AdminCommand.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "server/DatabaseBackup.h"
#include "server/Identity.h"
#include "server/PictureFolder.h"
#include "server/ScheduleFile.h"
#include "server/ServerCalendar.h"
#include "server/SqliteToPostgres.h"
#include "server/StoreOpener.h"

namespace server {

namespace {

// These are the process's exit statuses, so scripts may depend on the numbers; adminUsageText
// states them too and must change with them.
constexpr int kDone = 0;
constexpr int kNotDone = 1;
constexpr int kBadCommand = 2;

// Returns the status as well as printing, so a caller can leave with "return refuse(...)" where it
// finds the mistake. It is for commands that cannot be run as written; work that was tried and
// failed prints its own line and returns kNotDone.
int refuse(const std::string& problem) {
  std::fprintf(stderr, "glacimo-server admin: %s (see glacimo-server --help)\n", problem.c_str());
  return kBadCommand;
}

std::optional<int> wholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first character that does not fit, so end must be compared
  // too: "12x" reads 12 but leaves end at the x and is refused. A number too large for int comes
  // back as an error. A minus sign is accepted, so callers check the range.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "icecream:AMOUNT" or "coupon:PICTURE[:DESCRIPTION]".
std::optional<Gift> giftOf(const std::string& text) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::string kind = text.substr(0, colon);
  const std::string rest = text.substr(colon + 1);
  if (kind == "icecream") {
    const auto amount = wholeNumber(rest);
    // wholeNumber lets "0" and "-3" through, so the sign is checked here; a granted amount is at
    // least 1.
    if (!amount || *amount <= 0) return std::nullopt;
    return Gift{GiftKind::icecream, *amount, "", ""};
  }
  if (kind == "coupon") {
    const auto second = rest.find(':');
    // Without a second colon, second is npos and substr takes all of rest as the picture. Only the
    // first colon after the picture separates, so in "coupon:PICTURE:Free: today" the description
    // is "Free: today", colon included.
    const std::string picture = rest.substr(0, second);
    if (!PictureFolder::isPictureName(picture)) return std::nullopt;
    return Gift{GiftKind::coupon, 0, picture, second == std::string::npos ? "" : rest.substr(second + 1)};
  }
  return std::nullopt;
}

std::string describe(const Gift& gift) {
  std::string line = kindName(gift.kind);
  // The amount is printed for ice cream alone, because giftOf sets it to 0 for a coupon; empty
  // texts are left out rather than shown as gaps.
  if (gift.kind == GiftKind::icecream) line += " " + std::to_string(gift.amount);
  if (!gift.picture.empty()) line += " " + gift.picture;
  if (!gift.description.empty()) line += " \"" + gift.description + "\"";
  return line;
}

std::string describe(const ClaimedDay& day) { return toText(day.date) + " " + describe(day.gift); }

int showPlayer(GiftStore& store, const std::string& udid, CivilDate month) {
  // month may be any day of the month wanted, such as today; offset 0 moves it back to the first.
  // For 2024-02-10 the claims asked for run from 2024-02-01 to 2024-02-29.
  const CivilDate first = firstOfMonth(month, 0);
  const auto days = store.claims(udid, first, lastOfMonth(first));
  std::printf("%s: %zu claims in %04d-%02d\n", udid.c_str(), days.size(), first.year, first.month);
  for (const ClaimedDay& day : days) std::printf("%s\n", describe(day).c_str());
  return kDone;
}

int grant(GiftStore& store, const std::string& udid, const ClaimedDay& day, const ServerCalendar& calendar) {
  // No lookup comes before this: addClaim's answer alone tells a new claim from a repeated one or
  // an unknown player. The claim carries the day asked for, while calendar.now() passes the
  // present moment, so the two can lie on different days.
  switch (store.addClaim(udid, day, calendar.now())) {
    case ClaimOutcome::claimed:
      std::printf("granted %s to %s\n", describe(day).c_str(), udid.c_str());
      return kDone;
    case ClaimOutcome::alreadyClaimed:
      std::printf("%s already claimed %s; nothing granted\n", udid.c_str(), toText(day.date).c_str());
      return kNotDone;
    // Leaves the switch for the message below it, which also gives the function a return on every
    // path.
    case ClaimOutcome::unknownDevice:
      break;
  }
  std::printf("%s is not a player of this database; nothing granted\n", udid.c_str());
  return kNotDone;
}

int backUp(const std::string& database, const std::string& target) {
  // Refused as a bad command, before target is touched, since the copy below works on a SQLite
  // file.
  if (isPostgresAddress(database)) {
    return refuse("backup copies a SQLite file; for PostgreSQL use pg_dump (see docs/server.md)");
  }
  if (auto problem = backUpSqlite(database, target)) {
    std::fprintf(stderr, "glacimo-server admin: %s\n", problem->c_str());
    return kNotDone;
  }
  std::printf("copied %s to %s\n", database.c_str(), target.c_str());
  return kDone;
}

int showSchedule(const ServerOptions& options) {
  const ScheduleCheck check = readSchedule(options.schedule, PictureFolder(options.pictures));
  // Problems are printed even when a schedule came out of the reading. The status depends on
  // check.schedule alone, so listed problems do not by themselves make it 1.
  for (const std::string& problem : check.problems) {
    std::fprintf(stderr, "glacimo-server admin: %s: %s\n", options.schedule.c_str(), problem.c_str());
  }
  if (!check.schedule) return kNotDone;
  const GiftSchedule& schedule = *check.schedule;
  std::printf("%s: %zu named days, %zu default gifts taken in turn by the day of the month, %s\n",
              options.schedule.c_str(), schedule.namedDays(), schedule.rotation().size(),
              schedule.banner() ? "a banner" : "no banner");
  for (const auto& [date, gift] : schedule.days()) std::printf("%s %s\n", toText(date).c_str(), describe(gift).c_str());
  for (std::size_t i = 0; i < schedule.rotation().size(); ++i) {
    // Numbered from 1 for the reader, while rotation() is indexed from 0.
    std::printf("default %zu: %s\n", i + 1, describe(schedule.rotation()[i]).c_str());
  }
  if (schedule.banner()) {
    std::printf("banner: %s linking to %s\n", schedule.banner()->picture.c_str(), schedule.banner()->link.c_str());
  }
  return kDone;
}

// Rows a transaction of the copy holds: few enough that a cut-short copy loses
// little work, many enough that commits are not what the copy waits on.
constexpr int kCopyBatchRows = 1000;
// How many differing claims are named one by one; the rest are counted.
constexpr std::size_t kDifferingClaimsNamed = 20;

int migrate(const std::string& database, const std::string& target) {
  if (isPostgresAddress(database)) return refuse("migrate copies from a SQLite file; --database names PostgreSQL");
  if (!isPostgresAddress(target)) return refuse("migrate wants --to postgresql://...");
  // SQLite by default creates a database that does not exist, so a mistyped path could otherwise
  // pass for an empty one. The check stops that before anything is copied.
  if (!std::filesystem::is_regular_file(database)) {
    std::fprintf(stderr, "glacimo-server admin: no SQLite database %s to copy from\n", database.c_str());
    return kNotDone;
  }
  const CopyReport report = copySqliteToPostgres(database, target, kCopyBatchRows);
  // The three counts differ after an interrupted run: with 50 in the file and 30 copied earlier, a
  // second run would report 50, 20 copied now, and at least 50 in PostgreSQL.
  std::printf("identities: %lld in %s, %lld copied now, %lld in PostgreSQL\n", report.devicesInFile,
              database.c_str(), report.devicesCopied, report.devicesInTarget);
  std::printf("claims: %lld in %s, %lld copied now, %lld in PostgreSQL\n", report.claimsInFile, database.c_str(),
              report.claimsCopied, report.claimsInTarget);
  const auto& differing = report.differingClaims;
  for (std::size_t i = 0; i < differing.size() && i < kDifferingClaimsNamed; ++i) {
    std::fprintf(stderr, "glacimo-server admin: PostgreSQL holds another gift for %s; left as it was\n",
                 differing[i].c_str());
  }
  // With 23 differing claims the loop names 20 and this line counts the other 3. The comparison
  // also guards the subtraction, which is unsigned and would wrap for a shorter list.
  if (differing.size() > kDifferingClaimsNamed) {
    std::fprintf(stderr, "glacimo-server admin: and %zu more claims PostgreSQL holds with another gift\n",
                 differing.size() - kDifferingClaimsNamed);
  }
  // Differing claims do not set the status here; the report's own complete() decides between 1 and
  // 0.
  if (!report.complete()) {
    std::fprintf(stderr, "glacimo-server admin: the copy is not complete\n");
    return kNotDone;
  }
  std::printf("every identity and claim of %s is in PostgreSQL\n", database.c_str());
  return kDone;
}

// Takes "--to ADDRESS" (or "--to=ADDRESS") out of settings; empty when it is not there.
std::string takeTarget(std::vector<std::string>& settings) {
  for (auto flag = settings.begin(); flag != settings.end(); ++flag) {
    // rfind with position 0 can match only at the start, so this tests for a prefix; the 5 below
    // is the length of "--to=".
    if (flag->rfind("--to=", 0) == 0) {
      std::string target = flag->substr(5);
      settings.erase(flag);
      return target;
    }
    // A "--to" with nothing after it is left in settings, to be judged by parseOptions. The value
    // is copied before the erase, because erasing invalidates flag and the strings it points to.
    if (*flag == "--to" && flag + 1 != settings.end()) {
      std::string target = *(flag + 1);
      settings.erase(flag, flag + 2);
      return target;
    }
  }
  return "";
}

}  // namespace

int runAdminCommand(const std::vector<std::string>& arguments, const Environment& environment) {
  // The words of the command, then the server's own settings where they apply.
  std::vector<std::string> words;
  std::vector<std::string> settings;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i].rfind("--", 0) == 0) {
      // The first argument that starts with "--" ends the command: it and all that follows become
      // settings. "player show ID --database DB" gives three words and two settings, and a word
      // placed after a setting is not seen as part of the command.
      settings.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
      break;
    }
    words.push_back(arguments[i]);
  }
  const bool migrating = words.size() == 1 && words[0] == "migrate";
  // Taken out before parseOptions runs, since the target belongs to migrate and not to the
  // server's settings. For other commands "--to" stays in and parseOptions sees it.
  const std::string target = migrating ? takeTarget(settings) : "";
  const ParsedOptions parsed = parseOptions(settings, environment);
  if (!parsed.options) return refuse(parsed.error.empty() ? "no settings" : parsed.error);
  if (words.size() == 2 && words[0] == "backup") return backUp(parsed.options->database, words[1]);
  if (words.size() == 2 && words[0] == "schedule" && words[1] == "show") return showSchedule(*parsed.options);
  if (migrating) {
    // Caught here and not below, because a cut-short copy needs its own advice: the batches
    // already committed remain and a second run continues from them.
    try {
      return migrate(parsed.options->database, target);
    } catch (const StoreError& error) {
      std::fprintf(stderr, "glacimo-server admin: %s; what was copied stays, run it again to go on\n", error.what());
      return kNotDone;
    }
  }
  // Also catches the other commands with a wrong number of words, such as "backup" without a file,
  // so the message lists them all.
  if (words.size() < 3 || words[0] != "player" || (words[1] != "show" && words[1] != "grant")) {
    return refuse(
        "wants \"player show ID [YYYY-MM]\", \"player grant ID YYYY-MM-DD GIFT\", \"backup FILE\" or "
        "\"migrate --to postgresql://...\" or \"schedule show\"");
  }
  const std::string& udid = words[2];
  if (!isIdentity(udid)) return refuse("\"" + udid + "\" is not a player's identity (32 hexadecimal digits)");
  // Must come before calendar.today(): near midnight the zone decides which day it is, and at the
  // end of a month which month is shown by default.
  if (auto error = useTimeZone(parsed.options->timeZone)) return refuse(*error);
  const ServerCalendar calendar;
  std::optional<CivilDate> date;
  std::optional<Gift> gift;
  if (words[1] == "show") {
    if (words.size() > 4) return refuse("player show wants an identity and at most a month");
    // A month is checked by making it a day: "2024-03" becomes "2024-03-01", and "2024-3" fails
    // because parseDate wants the exact form.
    date = words.size() == 4 ? parseDate(words[3] + "-01") : std::optional<CivilDate>(calendar.today());
    // words[3] exists whenever this is reached, since without it date holds today.
    if (!date) return refuse("\"" + words[3] + "\" is not a month YYYY-MM");
  } else {
    // The gift has to be one word, so a description with spaces must be quoted in the shell.
    if (words.size() != 5) return refuse("player grant wants an identity, a day and a gift");
    date = parseDate(words[3]);
    if (!date) return refuse("\"" + words[3] + "\" is not a day YYYY-MM-DD");
    gift = giftOf(words[4]);
    if (!gift) return refuse("\"" + words[4] + "\" is not a gift: icecream:AMOUNT or coupon:PICTURE[:DESCRIPTION]");
  }
  try {
    const auto store = openStore(parsed.options->database, 1);
    // gift is filled only by the grant branch, so it also tells which of the two commands to run.
    // date is set on both paths by now.
    if (gift) return grant(*store, udid, ClaimedDay{*date, *gift}, calendar);
    return showPlayer(*store, udid, *date);
  } catch (const StoreError& error) {
    std::fprintf(stderr, "glacimo-server admin: %s\n", error.what());
    return kNotDone;
  }
}

std::string adminUsageText() {
  // The raw string starts with a line break, so the text begins with an empty line. The forms
  // listed have to agree with the words runAdminCommand accepts.
  return R"(
Usage: glacimo-server admin player show ID [YYYY-MM] [--database DB] [--time-zone ZONE]
       glacimo-server admin player grant ID YYYY-MM-DD GIFT [--database DB] [--time-zone ZONE]
       glacimo-server admin backup FILE [--database DB]
       glacimo-server admin migrate --to postgresql://... [--database FILE]
       glacimo-server admin schedule show [--schedule FILE] [--pictures DIR]
An operator's look at the database the servers share, with their settings
(--database, $GLACIMO_SERVER_DATABASE, --time-zone, --schedule, --pictures):
  player show ID [YYYY-MM]         the player's claims of that month (default:
                                   this month in the server's time zone)
  player grant ID YYYY-MM-DD GIFT  a claim of that day made by hand, once, as a
                                   claim would: GIFT is icecream:AMOUNT or
                                   coupon:PICTURE[:DESCRIPTION]
  backup FILE                      a consistent copy of the SQLite database in
                                   FILE, while servers go on writing to it
  migrate --to postgresql://...    copies every identity and claim of the
                                   SQLite file into PostgreSQL, so players stay
                                   known after the move; a claim PostgreSQL
                                   already holds with another gift is named
                                   and left as it is; run it again after an
                                   interruption to copy what is missing
  schedule show                    what the schedule file holds, as a server
                                   would read it: its named days, its default
                                   gifts and its banner
Exit status: 0 done, 1 not done (already claimed, unknown player, database
failure, a copy not complete), 2 a bad command line.
)";
}

}  // namespace server
