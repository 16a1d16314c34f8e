#include "platform/store/SqliteStore.h"

#include <algorithm>

#include "platform/services/Log.h"
#include "platform/store/DamagedFile.h"
#include "platform/store/SaveBackups.h"
#include "platform/store/SqliteDatabase.h"
#include "platform/store/WalCheckpointer.h"

namespace platform {

namespace {

// The log's length in frames (pages) that asks for a checkpoint: SQLite's own
// default, about 1 MB with the store's pages.
constexpr int kCheckpointFrames = 1000;
// The frames after which a log still that long asks again.
constexpr int kCheckpointRetryFrames = 100;
// A log this long shows that the copies do not keep up with the sets (sets
// back to back, a game faster than real time, a backup reading meanwhile):
// the set that finds it copies the whole log back itself, so the log starts
// over and stops growing. Never seen at the game's own pace.
constexpr int kLongestLogFrames = 4 * kCheckpointFrames;

}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& folder, SaveSchema schema)
    : file_(folder / FILE_NAME), schema_(std::move(schema)) {
  open(folder);
}

SqliteStore::~SqliteStore() { saveGrouped(); }

void SqliteStore::open(const std::filesystem::path& folder) {
  std::error_code folderError;
  std::filesystem::create_directories(folder, folderError);
  if (folderError) {
    log("store: cannot create the data folder %s (%s); progress of this run will not be saved", folder.c_str(),
        folderError.message().c_str());
    return;
  }
  try {
    openFile();
    return;
  } catch (const SqliteError& error) {
    if (!error.damaged()) {
      // A read-only mount, a full disk or a read-only folder refuse what a
      // write needs (the log's files) even to read: the save is read without them.
      if (openReadOnly(error.what())) return;
      // Locked or unreadable is not damaged: the save is left untouched for the next run.
      log("store: cannot open %s (%s); progress of this run will not be saved", file_.c_str(), error.what());
      return;
    }
    if (!replaceDamaged(folder, error.what())) return;
  }
  try {
    openFile();
  } catch (const SqliteError& error) {
    log("store: cannot open the new %s (%s); progress of this run will not be saved", file_.c_str(), error.what());
  }
}

bool SqliteStore::replaceDamaged(const std::filesystem::path& folder, const char* reason) {
  const auto movedTo = moveDamagedAside(file_);
  if (!movedTo) {
    log("store: %s is damaged (%s) and cannot be moved aside; progress of this run will not be saved", file_.c_str(),
        reason);
    return false;
  }
  const SaveBackups backups(folder);
  if (const auto restored = backups.restoreNewestGood(schema_)) {
    log("store: %s is damaged (%s); moved it to %s and restored the backup %s", file_.c_str(), reason,
        movedTo->c_str(), restored->c_str());
  } else {
    log("store: %s is damaged (%s); moved it to %s and started a fresh store%s", file_.c_str(), reason,
        movedTo->c_str(), backups.newestFirst().empty() ? "" : " (no backup passed the check)");
  }
  return true;
}

void SqliteStore::openFile() {
  auto database = std::make_unique<SqliteDatabase>(file_);
  table() = database->loadAll();
  if (const auto reason = database->whyNotWritable()) {
    logReadOnly(reason->c_str());
    return;
  }
  if (const auto failure = database->usePageSize()) {
    log("store: cannot rewrite %s with smaller pages (%s); it keeps its pages", file_.c_str(), failure->c_str());
  }
  database_ = std::move(database);
  checkpointer_ = std::make_unique<WalCheckpointer>(file_);
}

void SqliteStore::waitForCheckpoints() {
  if (checkpointer_) checkpointer_->waitUntilIdle();
}

bool SqliteStore::openReadOnly(const char* whyNotForWriting) {
  try {
    table() = SqliteDatabase::loadReadOnly(file_);
  } catch (const SqliteError&) {
    return false;
  }
  logReadOnly(whyNotForWriting);
  return true;
}

void SqliteStore::logReadOnly(const char* reason) const {
  log("store: %s can be read but not written (%s); the game goes on from it in memory, and nothing of this run is "
      "written over it: progress of this run will not be saved",
      file_.c_str(), reason);
}

void SqliteStore::save(const KeySet& keys) {
  if (!database_) return;
  // Entries that failed earlier ride along in the same transaction, so the
  // file catches up as soon as writing works again.
  try {
    // A lone entry (the balance, ten times a second) is one statement that is
    // a transaction of its own: no BEGIN and COMMIT to run besides it.
    const bool alone = keys.size() == 1 && unreadable_.empty() &&
                       std::all_of(unsaved_.begin(), unsaved_.end(),
                                   [&keys](const std::string& waiting) { return keys.contains(waiting); });
    if (!alone) database_->begin();
    for (const auto& [key, text] : unreadable_) database_->keepDamaged(key, text);
    for (const std::string& key : keys) database_->put(key, *table().find(key));
    for (const std::string& waiting : unsaved_) {
      if (!keys.contains(waiting)) database_->put(waiting, *table().find(waiting));
    }
    if (!alone) database_->commit();
  } catch (const SqliteError& error) {
    database_->rollback();
    // One line when saving starts failing, not one per set: the balance is set ten times a second.
    if (unsaved_.empty()) {
      log("store: cannot save \"%s\" to %s (%s); keeping changes in memory and retrying with every change",
          keys.begin()->c_str(), file_.c_str(), error.what());
    }
    unsaved_.insert(keys.begin(), keys.end());
    return;
  }
  checkpointWhenDue();
  for (const auto& [key, text] : unreadable_) {
    log("store: kept the unreadable value of \"%s\" (\"%s\") in the table damaged of %s before replacing it",
        key.c_str(), text.c_str(), file_.c_str());
  }
  unreadable_.clear();
  if (!unsaved_.empty()) {
    log("store: saving to %s works again; %zu waiting entries written", file_.c_str(), unsaved_.size());
    unsaved_.clear();
  }
}

void SqliteStore::checkpointWhenDue() {
  const int frames = database_->logFrames();
  // A log that started over shows that the checkpoints work (again).
  if (frames < kCheckpointFrames) {
    nextCheckpointAt_ = kCheckpointFrames;
    checkpointFailureLogged_ = false;
    return;
  }
  if (frames < nextCheckpointAt_) return;
  // Sets made while a checkpoint syncs are left for the next one, asked for a
  // little later rather than at once, so checkpoints do not chase the sets.
  nextCheckpointAt_ = frames + kCheckpointRetryFrames;
  std::optional<std::string> failure;
  if (frames >= kLongestLogFrames) {
    // Only one copy runs at a time: the thread's own ends first.
    checkpointer_->waitUntilIdle();
    failure = checkpointer_->takeFailure();
    if (!failure) failure = database_->copyWholeLogBack();
  } else {
    checkpointer_->request();
    failure = checkpointer_->takeFailure();
  }
  if (!failure || checkpointFailureLogged_) return;
  // The log keeps every change meanwhile: nothing is lost, the log only grows.
  log("store: cannot copy the log of %s back into it (%s); the log keeps the changes and the copy is retried",
      file_.c_str(), failure->c_str());
  checkpointFailureLogged_ = true;
}

void SqliteStore::keepUnreadable(std::string_view key, const std::string& text) {
  // Without a file nothing replaces the saved entry either.
  if (database_) unreadable_.emplace_back(key, text);
}

}  // namespace platform
