/*
 * Puts a shim over SQLite's default VFS and steers it with error codes held in file-wide
 * variables. FaultyFiles copies the real VFS, replaces its open call and registers the copy as the
 * default. Files opened through it carry kMethods, whose calls answer an armed code or forward to
 * the real file behind the shim. The codes are looked up at call time, so Arm also affects files
 * already open. Only one FaultyFiles may live at a time: a second would take the shim for the real
 * layer, and Open would call itself.
 */
#include "support/faulty_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace test_support {
namespace {

Faults armed;
std::atomic<int> injected{0};
sqlite3_vfs* real = nullptr;
sqlite3_vfs faulty;

// SQLite sees just the sqlite3_file at the front, so base must stay the first member for the casts
// between the two types to hold.
struct File {
  sqlite3_file base;
  sqlite3_file* inner;  // the real file, laid out right after this one
};

sqlite3_file* Inner(sqlite3_file* file) {
  return reinterpret_cast<File*>(file)->inner;
}

int Inject(int code) {
  if (code) ++injected;
  return code;
}

// Has no fault to arm, so files can be closed while other calls are failing.
int Close(sqlite3_file* f) {
  return Inner(f)->pMethods->xClose(Inner(f));
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  if (armed.read) return Inject(armed.read);
  return Inner(f)->pMethods->xRead(Inner(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  if (armed.write) return Inject(armed.write);
  return Inner(f)->pMethods->xWrite(Inner(f), data, amount, offset);
}
// Changing the size counts as a write and answers the same armed code.
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  if (armed.write) return Inject(armed.write);
  return Inner(f)->pMethods->xTruncate(Inner(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  if (armed.sync) return Inject(armed.sync);
  return Inner(f)->pMethods->xSync(Inner(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Inner(f)->pMethods->xFileSize(Inner(f), size);
}
int Lock(sqlite3_file* f, int level) {
  if (armed.lock) return Inject(armed.lock);
  return Inner(f)->pMethods->xLock(Inner(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return Inner(f)->pMethods->xUnlock(Inner(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Inner(f)->pMethods->xFileControl(Inner(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return Inner(f)->pMethods->xSectorSize(Inner(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  if (armed.sharedMemory) return Inject(armed.sharedMemory);
  return Inner(f)->pMethods->xShmMap(Inner(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Inner(f)->pMethods->xShmBarrier(Inner(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Inner(f)->pMethods->xShmUnmap(Inner(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  // Not counted as injected here; the Read that follows does that.
  if (armed.read) {
    *out = nullptr;  // no mapped pages: the read goes through Read and fails there
    return SQLITE_OK;
  }
  return Inner(f)->pMethods->xFetch(Inner(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return Inner(f)->pMethods->xUnfetch(Inner(f), offset, page);
}

// Version 3 tells SQLite that the shared-memory and fetch entries may be called. They forward
// without a check, so the real file's table has to provide them too.
const sqlite3_io_methods kMethods = {
    .iVersion = 3,
    .xClose = Close,
    .xRead = Read,
    .xWrite = Write,
    .xTruncate = Truncate,
    .xSync = Sync,
    .xFileSize = FileSize,
    .xLock = Lock,
    .xUnlock = Unlock,
    .xCheckReservedLock = CheckReservedLock,
    .xFileControl = FileControl,
    .xSectorSize = SectorSize,
    .xDeviceCharacteristics = DeviceCharacteristics,
    .xShmMap = ShmMap,
    .xShmLock = ShmLock,
    .xShmBarrier = ShmBarrier,
    .xShmUnmap = ShmUnmap,
    .xFetch = Fetch,
    .xUnfetch = Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  File* shim = reinterpret_cast<File*>(file);
  // A null pMethods tells SQLite there is nothing to close, which is right for an injected failure
  // because the real file was never opened.
  shim->base.pMethods = nullptr;
  if (armed.open) return Inject(armed.open);
  shim->inner = reinterpret_cast<sqlite3_file*>(shim + 1);
  int rc = real->xOpen(real, name, shim->inner, flags, outFlags);
  // Tested instead of rc: SQLite calls xClose whenever pMethods is set, even after a failed open,
  // and the real file must then get its close.
  if (shim->inner->pMethods) shim->base.pMethods = &kMethods;
  return rc;
}

}  // namespace

FaultyFiles::FaultyFiles() {
  real = sqlite3_vfs_find(nullptr);
  faulty = *real;  // the real layer's own calls (delete, access, paths) are used as they are
  faulty.zName = "fenzo-faulty";
  faulty.pNext = nullptr;
  // SQLite allocates this many bytes for a file, so it has to cover the shim and the real file
  // that Open places right behind it.
  faulty.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
  faulty.xOpen = Open;
  armed = Faults{};
  injected = 0;
  sqlite3_vfs_register(&faulty, 1);
}

FaultyFiles::~FaultyFiles() {
  sqlite3_vfs_unregister(&faulty);
  // Registering again with 1 makes the real layer the default once more; unregistering alone
  // leaves the choice to SQLite.
  sqlite3_vfs_register(real, 1);
  armed = Faults{};
}

void FaultyFiles::Arm(const Faults& faults) {
  armed = faults;
  injected = 0;
}

int FaultyFiles::Injected() const {
  return injected;
}

}  // namespace test_support
