#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/services/SaveSchema.h"

namespace platform {

// The rolling backups of the save in a data folder, kept in its folder
// "backups" as "store-YYYYMMDD-HHMMSS.db" (UTC, when made): each a
// consistent copy of the save as it stood at one moment. They are ordered by
// when their files were written, never by their names, which anyone can give
// a file; a file written later than the clock's time ranks below all others.
// Of them the newest KEPT stay, among them the oldest younger than an hour, the oldest younger
// than a day and the newest at least a day old, so that as they age there is
// always one about ten minutes, one about an hour and one about a day old.
// A save that an import replaced is kept beside them, outside the rotation.
//
// Any thread may make a backup while the game writes the save; the files are
// the only state, so two instances on one folder agree.
class SaveBackups {
 public:
  static constexpr const char* FOLDER_NAME = "backups";
  static constexpr std::size_t KEPT = 6;

  // The backups of dataFolder/store.db.
  explicit SaveBackups(const std::filesystem::path& dataFolder);

  // Backs the save up under the time now, then removes the backups the
  // rotation no longer keeps; the new backup. Throws std::runtime_error
  // (SqliteError, std::filesystem::filesystem_error) when it cannot.
  std::filesystem::path make(std::time_t now) const;
  // Copies the save to "before-import-YYYYMMDD-HHMMSS.db" ("-2", "-3"... when
  // taken), which the rotation never removes; the copy. Throws like make().
  std::filesystem::path keepBeforeImport(std::time_t now) const;
  // The rotation's backups, newest written first (see above).
  std::vector<std::filesystem::path> newestFirst() const;
  // Puts a new save holding the known entries of the newest backup that
  // passes checkSave() in place of the save, which must be gone (moved
  // aside), logging why each newer one was passed over; the backup restored,
  // or nothing when none passes.
  std::optional<std::filesystem::path> restoreNewestGood(const SaveSchema& schema) const;

  // Which backups the rotation keeps, given their ages in seconds, newest first.
  static std::vector<bool> keptByAge(const std::vector<std::int64_t>& ages);

 private:
  std::filesystem::path copyTo(const std::string& name) const;
  void prune(std::time_t now) const;

  std::filesystem::path save_;
  std::filesystem::path folder_;
};

}  // namespace platform
