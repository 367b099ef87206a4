#include "platform/video/unlocked_x11_reads.h"

#include <cstdio>

#if defined(__linux__) && !defined(__ANDROID__) && defined(__GLIBC__) && defined(__LP64__)
#define FENZO_UNLOCKED_READS 1
#include <dlfcn.h>
#include <stdio_ext.h>

#include <cerrno>
#endif

namespace platform::video {
namespace {
thread_local bool tReadUnlocked = false;
}  // namespace

FilesReadUnlocked::FilesReadUnlocked() : outer_(!tReadUnlocked) {
  tReadUnlocked = true;
}

FilesReadUnlocked::~FilesReadUnlocked() {
  if (outer_) tReadUnlocked = false;
}

#ifdef FENZO_UNLOCKED_READS
bool CanReadFilesUnlocked() {
  return true;
}
}  // namespace platform::video

// The program's own fopen, which the libraries it loads call too (the build exports it): the
// C library's, and for a thread inside FilesReadUnlocked the file is then its caller's to lock.
extern "C" FILE* fopen(const char* path, const char* mode) {
  using Open = FILE* (*)(const char*, const char*);
  static const Open open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "fopen"));
  if (!open) {
    errno = ENOSYS;
    return nullptr;
  }
  FILE* file = open(path, mode);
  if (file && platform::video::tReadUnlocked) __fsetlocking(file, FSETLOCKING_BYCALLER);
  return file;
}
#else
bool CanReadFilesUnlocked() {
  return false;
}
}  // namespace platform::video
#endif
