#include "platform/store/SaveBackups.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <regex>
#include <string>

#include "platform/services/Log.h"
#include "platform/store/FreshSave.h"
#include "platform/store/SaveCheck.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/SqliteStore.h"

namespace platform {

namespace {

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;
// madeAt() spells both out again in its pattern; changed only here, new backups would be neither
// listed nor pruned.
constexpr const char* kPrefix = "store-";
constexpr const char* kSuffix = ".db";

// UTC, zero-padded, from the year down to the second, so comparing two names as text compares
// their times.
std::string stamp(std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &utc);
  return text.data();
}

// A time this much past the clock's is not believed: the clock may have been
// set back a little, but a file written later than that was not written here.
constexpr std::int64_t kClockSlack = 5 * kMinute;

// The time a backup's name gives, or nothing for a file of another name.
std::optional<std::time_t> namedTime(const std::filesystem::path& file) {
  static const std::regex name(R"(store-(\d{4})(\d{2})(\d{2})-(\d{2})(\d{2})(\d{2})\.db)");
  std::smatch parts;
  const std::string text = file.filename().string();
  if (!std::regex_match(text, parts, name)) return std::nullopt;
  std::tm utc{};
  utc.tm_year = std::stoi(parts[1]) - 1900;
  utc.tm_mon = std::stoi(parts[2]) - 1;
  utc.tm_mday = std::stoi(parts[3]);
  utc.tm_hour = std::stoi(parts[4]);
  utc.tm_min = std::stoi(parts[5]);
  utc.tm_sec = std::stoi(parts[6]);
  return timegm(&utc);
}

// When the file was last written (the time make() gives its backups), or
// nothing when that cannot be read.
std::optional<std::time_t> writtenAt(const std::filesystem::path& file) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(file, error);
  if (error) return std::nullopt;
  return std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
}

// A backup and when it was written, as far as that can be believed at now.
// A name only says what it was given: the file's time orders the backups,
// and one whose name or file time is still to come (a file put in by hand,
// a clock set back) ranks below every believable one.
struct Dated {
  std::filesystem::path file;
  std::time_t written = 0;
  bool believable = false;

  Dated(std::filesystem::path backup, std::time_t named, std::time_t now) : file(std::move(backup)) {
    const auto time = writtenAt(file);
    written = time.value_or(0);
    believable = time && *time <= now + kClockSlack && named <= now + kClockSlack;
  }
  // Newest first; the name decides only between two written in the same second.
  bool operator<(const Dated& other) const {
    if (believable != other.believable) return believable;
    if (written != other.written) return written > other.written;
    return file.filename() > other.file.filename();
  }
};

std::vector<Dated> datedNewestFirst(const std::filesystem::path& folder, std::time_t now) {
  std::vector<Dated> found;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    if (const auto named = namedTime(entry->path())) found.emplace_back(entry->path(), *named, now);
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

SaveBackups::SaveBackups(const std::filesystem::path& dataFolder)
    : save_(dataFolder / SqliteStore::FILE_NAME), folder_(dataFolder / FOLDER_NAME) {}

std::filesystem::path SaveBackups::make(std::time_t now) const {
  std::filesystem::path made = copyTo(kPrefix + stamp(now) + kSuffix);
  // The file's time is when the backup was made, which the rotation goes by.
  std::filesystem::last_write_time(
      made, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(now)));
  prune(now);
  return made;
}

std::filesystem::path SaveBackups::keepBeforeImport(std::time_t now) const {
  // Never over an earlier one: two imports in a second would lose the first save.
  const std::string base = "before-import-" + stamp(now);
  std::string name = base + kSuffix;
  std::error_code error;
  for (int attempt = 2; std::filesystem::exists(folder_ / name, error); ++attempt) {
    name = base + "-" + std::to_string(attempt) + kSuffix;
  }
  return copyTo(name);
}

std::filesystem::path SaveBackups::copyTo(const std::string& name) const {
  std::error_code error;
  // SQLite would make an empty database of a missing save.
  if (!std::filesystem::is_regular_file(save_, error)) throw SqliteError("there is no saved game", false);
  std::filesystem::create_directories(folder_);
  const std::filesystem::path target = folder_ / name;
  SqliteDatabase::copy(save_, target);
  return target;
}

std::vector<std::filesystem::path> SaveBackups::newestFirst() const {
  std::vector<std::filesystem::path> found;
  for (const Dated& backup : datedNewestFirst(folder_, std::time(nullptr))) found.push_back(backup.file);
  return found;
}

void SaveBackups::prune(std::time_t now) const {
  // A copy cut short (the game was killed) is left as a ".partial" file; one
  // game at a time writes this folder, so any other than the last is stale.
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder_, error), end; !error && entry != end; entry.increment(error)) {
    if (entry->path().extension() == ".partial") SqliteDatabase::remove(entry->path());
  }
  const std::vector<Dated> backups = datedNewestFirst(folder_, now);
  std::vector<std::int64_t> ages;
  for (const Dated& backup : backups) {
    // One not believed counts as older than any other, so it goes first once there are too many.
    ages.push_back(backup.believable ? std::max<std::int64_t>(0, now - backup.written)
                                     : std::numeric_limits<std::int64_t>::max());
  }
  const std::vector<bool> kept = keptByAge(ages);
  for (std::size_t i = 0; i < backups.size(); ++i) {
    if (!kept[i]) SqliteDatabase::remove(backups[i].file);
  }
}

// Up to three places are reserved by age, then the newest fill the rest. Of ages 0, 300, 700,
// 2000, 4000, 8000, 90000 and 200000, the reserved are 2000, 8000 and 90000; 0, 300 and 700 use up
// KEPT, so 4000 and 200000 go.
std::vector<bool> SaveBackups::keptByAge(const std::vector<std::int64_t>& ages) {
  std::vector<bool> kept(ages.size(), false);
  std::size_t left = KEPT;
  const auto keep = [&](std::size_t index) {
    if (index < ages.size() && !kept[index] && left > 0) {
      kept[index] = true;
      --left;
    }
  };
  // The oldest in a range ages into the next one, which keeps the ladder fed.
  const auto oldestIn = [&](std::int64_t from, std::int64_t below) {
    std::size_t found = ages.size();
    for (std::size_t i = 0; i < ages.size(); ++i) {
      // Ages grow with the index, so the last match is the oldest; without a match the result is
      // ages.size(), which keep() ignores.
      if (ages[i] >= from && ages[i] < below) found = i;
    }
    return found;
  };
  keep(oldestIn(10 * kMinute, kHour));
  keep(oldestIn(kHour, kDay));
  const auto dayOld = std::find_if(ages.begin(), ages.end(), [](std::int64_t age) { return age >= kDay; });
  keep(static_cast<std::size_t>(dayOld - ages.begin()));
  for (std::size_t i = 0; i < ages.size(); ++i) keep(i);
  return kept;
}

std::optional<std::filesystem::path> SaveBackups::restoreNewestGood(const SaveSchema& schema) const {
  for (const std::filesystem::path& backup : newestFirst()) {
    const SaveCheck check = checkSave(backup, schema);
    if (!check.values) {
      log("store: passed over the backup %s: %s", backup.c_str(), check.problem.c_str());
      continue;
    }
    try {
      // Its entries, not its file: a backup put here by hand may hold triggers or views of its own.
      writeFreshSave(*check.values, schema, save_);
    } catch (const std::runtime_error& error) {
      log("store: cannot restore the backup %s (%s)", backup.c_str(), error.what());
      return std::nullopt;
    }
    return backup;
  }
  return std::nullopt;
}

}  // namespace platform
