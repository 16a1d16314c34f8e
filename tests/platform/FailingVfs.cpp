/*
 * Puts a layer between SQLite and the platform's file system that can make chosen operations fail.
 * While a FailingVfs lives, the layer is SQLite's default, and each file it opens holds the real
 * file behind its own header. Most calls first ask the shared fault state whether to fail and
 * otherwise go on to the real file. That state is global because SQLite calls plain functions, so
 * the object's methods merely set it and read it.
 */
#include "tests/platform/FailingVfs.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace {

// Atomic, since the store's checkpoint thread goes through the layer too.
struct Faults {
  std::atomic<long> count = 0;
  // Compared with count, which starts at 0, so -1 matches no operation.
  std::atomic<long> position = -1;
  std::atomic<long> failed = 0;
  std::atomic<FailingVfs::Mode> mode = FailingVfs::Mode::Never;
  // The thread that built the layer. It is not atomic, so it is written before the layer is
  // registered and left alone afterwards.
  std::thread::id here;
  std::atomic<bool> failElsewhere = false;
  std::atomic<long> syncsHere = 0;
  std::atomic<long> syncsElsewhere = 0;
  std::atomic<FailingVfs::Disk> disk = FailingVfs::Disk::Writable;
  // A std::function cannot be swapped atomically, so the hook has a lock of its own.
  std::mutex hookMutex;
  std::function<void()> beforeSyncElsewhere;

  void reset(long at, FailingVfs::Mode failing) {
    // Starts the numbering afresh. The disk state, the sync counts and the setting for other
    // threads stay as they are.
    count = 0;
    position = at;
    failed = 0;
    mode = failing;
  }

  // Counts one operation; true when it is to fail.
  bool next() {
    // Operations failed this way take no number, so the positions seen by the home thread do not
    // shift with the timing of other threads.
    if (std::this_thread::get_id() != here && failElsewhere) {
      ++failed;
      return true;
    }
    // With position 2, Once fails only the third operation, while FromThenOn fails the third and
    // all later ones.
    const long number = count++;
    const bool fails = (mode == FailingVfs::Mode::Once && number == position) ||
                       (mode == FailingVfs::Mode::FromThenOn && number >= position);
    failed += fails;
    return fails;
  }
};

Faults faults;
// Also marks whether a layer is installed: null means none.
sqlite3_vfs* real = nullptr;
sqlite3_vfs layer;

// Our file: the real one follows it in the same allocation.
struct File {
  // Must stay the first member, since SQLite's pointer to its file is cast straight to File.
  sqlite3_file base;
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* own(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
sqlite3_file* below(sqlite3_file* file) { return own(file)->real(); }

// Closing takes no number and cannot be made to fail, so the real file is always released.
int fileClose(sqlite3_file* file) { return below(file)->pMethods->xClose(below(file)); }
int fileRead(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
  if (faults.next()) return SQLITE_IOERR_READ;
  return below(file)->pMethods->xRead(below(file), data, amount, offset);
}
int fileWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  if (faults.next()) return SQLITE_IOERR_WRITE;
  // The operation has already been counted by now, but a full disk does not add to failures().
  if (faults.disk == FailingVfs::Disk::Full) return SQLITE_FULL;
  return below(file)->pMethods->xWrite(below(file), data, amount, offset);
}
int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
  if (faults.next()) return SQLITE_IOERR_TRUNCATE;
  return below(file)->pMethods->xTruncate(below(file), size);
}
int fileSync(sqlite3_file* file, int flags) {
  const bool here = std::this_thread::get_id() == faults.here;
  // Counted before any fault is drawn, so a sync that fails still counts.
  ++(here ? faults.syncsHere : faults.syncsElsewhere);
  if (!here) {
    std::function<void()> hook;
    {
      const std::lock_guard lock(faults.hookMutex);
      // Taking the hook out makes it run once. It is called after the lock is released, so it may
      // set the next hook itself without a deadlock, and the sync waits until it returns.
      hook = std::exchange(faults.beforeSyncElsewhere, nullptr);
    }
    if (hook) hook();
  }
  if (faults.next()) return SQLITE_IOERR_FSYNC;
  return below(file)->pMethods->xSync(below(file), flags);
}
int fileSize(sqlite3_file* file, sqlite3_int64* size) {
  if (faults.next()) return SQLITE_IOERR_FSTAT;
  return below(file)->pMethods->xFileSize(below(file), size);
}
int fileLock(sqlite3_file* file, int level) {
  if (faults.next()) return SQLITE_IOERR_LOCK;
  return below(file)->pMethods->xLock(below(file), level);
}
// Unlocking has no fault, unlike locking.
int fileUnlock(sqlite3_file* file, int level) { return below(file)->pMethods->xUnlock(below(file), level); }
int fileReservedLock(sqlite3_file* file, int* held) {
  return below(file)->pMethods->xCheckReservedLock(below(file), held);
}
int fileControl(sqlite3_file* file, int op, void* arg) {
  return below(file)->pMethods->xFileControl(below(file), op, arg);
}
int fileSectorSize(sqlite3_file* file) { return below(file)->pMethods->xSectorSize(below(file)); }
int fileDevice(sqlite3_file* file) { return below(file)->pMethods->xDeviceCharacteristics(below(file)); }
int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
  if (faults.next()) return SQLITE_IOERR_SHMMAP;
  // What SQLite's own layer answers when it cannot make the shared memory, or cannot grow it.
  if (faults.disk == FailingVfs::Disk::ReadOnlyMount) return SQLITE_CANTOPEN;
  // Only calls that may grow the memory fail; mapping what is already there still works.
  if (faults.disk == FailingVfs::Disk::Full && extend) return SQLITE_IOERR_SHMSIZE;
  return below(file)->pMethods->xShmMap(below(file), region, size, extend, memory);
}
int fileShmLock(sqlite3_file* file, int offset, int n, int flags) {
  return below(file)->pMethods->xShmLock(below(file), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* file) { below(file)->pMethods->xShmBarrier(below(file)); }
int fileShmUnmap(sqlite3_file* file, int deleting) { return below(file)->pMethods->xShmUnmap(below(file), deleting); }

// Version 2: no memory-mapped reads, so every read goes through fileRead.
const sqlite3_io_methods kMethods = {
    2,          fileClose,      fileRead,   fileWrite,          fileTruncate,  fileSync,
    fileSize,   fileLock,       fileUnlock, fileReservedLock,   fileControl,   fileSectorSize,
    fileDevice, fileShmMap,     fileShmLock, fileShmBarrier,    fileShmUnmap,  nullptr,
    nullptr};

int layerOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  File* ours = own(file);
  // Cleared first, so that after an early return SQLite sees no methods and does not try to close
  // a file that was never opened.
  ours->base.pMethods = nullptr;
  if (faults.next()) return SQLITE_CANTOPEN;
  // SQLite passes no name for a temporary file, and such files are let through.
  if (faults.disk == FailingVfs::Disk::ReadOnlyMount && name && (flags & SQLITE_OPEN_READWRITE)) {
    int exists = 0;
    real->xAccess(real, name, SQLITE_ACCESS_EXISTS, &exists);
    if (!exists) return SQLITE_CANTOPEN;
    // An existing file still opens, but for reading only; the create flag goes too, as it is valid
    // only together with read-write.
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  const int code = real->xOpen(real, name, ours->real(), flags, outFlags);
  // SQLite closes a file whose methods are set, even when its open failed.
  if (ours->real()->pMethods) ours->base.pMethods = &kMethods;
  return code;
}

int layerDelete(sqlite3_vfs*, const char* name, int syncFolder) {
  // Answers for the read-only mount alone; deletes take no number.
  if (faults.disk == FailingVfs::Disk::ReadOnlyMount) return SQLITE_IOERR_DELETE;
  return real->xDelete(real, name, syncFolder);
}

}  // namespace

FailingVfs::FailingVfs() {
  // The fault state and the layer are single globals, so a second object would take the first
  // layer for the real one and call itself without end.
  if (real) throw std::logic_error("one FailingVfs at a time");
  real = sqlite3_vfs_find(nullptr);
  // The copy keeps the real functions for everything not replaced below.
  layer = *real;
  layer.zName = "failing";
  layer.pNext = nullptr;
  // SQLite allocates this many bytes for each file, so it must cover our header and the real file
  // behind it.
  layer.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
  layer.xOpen = layerOpen;
  layer.xDelete = layerDelete;
  faults.reset(-1, Mode::Never);
  faults.here = std::this_thread::get_id();
  faults.failElsewhere = false;
  faults.disk = Disk::Writable;
  faults.syncsHere = 0;
  faults.syncsElsewhere = 0;
  beforeNextSyncElsewhere(nullptr);
  // Comes last, as the layer is in use from here on. The 1 makes it the default, so connections
  // that name no file system pass through it.
  sqlite3_vfs_register(&layer, 1);
}

// Connections opened through the layer must be closed by now: later opens and deletes on them
// would go through a null pointer.
FailingVfs::~FailingVfs() {
  beforeNextSyncElsewhere(nullptr);
  sqlite3_vfs_unregister(&layer);
  sqlite3_vfs_register(real, 1);
  real = nullptr;
}

// Positions count from this call: 0 is the next operation.
void FailingVfs::failAt(long position, Mode mode) { faults.reset(position, mode); }

void FailingVfs::actAs(Disk disk) { faults.disk = disk; }

// After a run with Never, this tells how many positions there are to fail in an identical run.
long FailingVfs::operations() const { return faults.count; }

long FailingVfs::failures() const { return faults.failed; }

void FailingVfs::failElsewhere(bool fails) { faults.failElsewhere = fails; }

void FailingVfs::beforeNextSyncElsewhere(std::function<void()> hook) {
  const std::lock_guard lock(faults.hookMutex);
  faults.beforeSyncElsewhere = std::move(hook);
}

long FailingVfs::syncsHere() const { return faults.syncsHere; }

long FailingVfs::syncsElsewhere() const { return faults.syncsElsewhere; }
