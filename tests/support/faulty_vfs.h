#pragma once
// A file layer for SQLite that fails on command, as a full disk, a failing card or a lock held
// elsewhere would: while a FaultyFiles lives it is SQLite's default, passes everything through
// to the real one and answers the armed error codes instead.

namespace test_support {

struct Faults {
  int open = 0;          // SQLite code for opening a file (SQLITE_CANTOPEN, ...), 0 for none
  int read = 0;          // for reads (SQLITE_IOERR_READ, ...)
  int write = 0;         // for writes and growing a file (SQLITE_FULL, SQLITE_IOERR_WRITE, ...)
  int sync = 0;          // for syncs (SQLITE_IOERR_FSYNC)
  int lock = 0;          // for taking a lock (SQLITE_BUSY, SQLITE_IOERR_LOCK)
  int sharedMemory = 0;  // for mapping the write-ahead log's index (SQLITE_IOERR_SHMSIZE)
};

class FaultyFiles {
 public:
  FaultyFiles();
  ~FaultyFiles();
  FaultyFiles(const FaultyFiles&) = delete;
  FaultyFiles& operator=(const FaultyFiles&) = delete;

  void Arm(const Faults& faults);
  void Disarm() { Arm(Faults{}); }
  // How many calls were answered with an armed error since the last Arm.
  int Injected() const;
};

}  // namespace test_support
