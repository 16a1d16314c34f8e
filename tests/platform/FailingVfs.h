#pragma once

#include <sqlite3.h>

#include <functional>
#include <ostream>

// A layer under SQLite that counts every file operation (open, read, write,
// truncate, sync, size, lock, shared-memory map) and can make one of them
// fail with an I/O error: only that one, or it and every one after it. While
// it lives it is SQLite's default, so every connection opened meanwhile goes
// through it; the real layer below does the work of every operation it lets
// through. "Here" is the thread that made the layer; operations of other
// threads (the store's checkpoints) can be failed apart from those.
//
// It can also stand in for a disk that takes no writes, which a test running
// as root cannot make with file permissions: a read-only mount (a file opened
// for writing opens read-only, as SQLite does on EROFS; a file to be made, the
// shared memory of the log too, cannot be) or a full disk (every write, and
// every growth of the log's shared memory, fails for want of room).
class FailingVfs {
 public:
  enum class Mode { Never, Once, FromThenOn };
  enum class Disk { Writable, ReadOnlyMount, Full };

  FailingVfs();
  ~FailingVfs();
  FailingVfs(const FailingVfs&) = delete;
  FailingVfs& operator=(const FailingVfs&) = delete;

  // Fails operation number position (0 = the first counted from now) as mode says.
  void failAt(long position, Mode mode);
  // From now on the disk below acts as disk says.
  void actAs(Disk disk);
  // Operations counted since the last failAt.
  long operations() const;
  // Operations made to fail since the last failAt.
  long failures() const;
  // From now on every operation made on another thread fails (or, with false, no longer does).
  void failElsewhere(bool fails);
  // Runs hook once, on the thread of the next sync made on another thread, just before that sync.
  void beforeNextSyncElsewhere(std::function<void()> hook);
  // File syncs made here and on other threads since the layer was made.
  long syncsHere() const;
  long syncsElsewhere() const;
};

// A disk by its name, for the test's parameters.
inline void PrintTo(FailingVfs::Disk disk, std::ostream* out) {
  *out << (disk == FailingVfs::Disk::Writable ? "Writable" : disk == FailingVfs::Disk::ReadOnlyMount ? "ReadOnlyMount" : "Full");
}
