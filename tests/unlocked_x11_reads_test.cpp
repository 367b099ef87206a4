// Files opened by a thread inside FilesReadUnlocked are read without the C library's lock;
// files opened outside it, or by any other thread meanwhile, keep it.

#include "platform/video/unlocked_x11_reads.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#if defined(__GLIBC__)
#include <stdio_ext.h>
#endif

namespace {

using platform::video::FilesReadUnlocked;

#if defined(__GLIBC__)
// Whether a file this thread opens now is left for its caller to lock.
bool OpensUnlocked() {
  FILE* file = std::fopen("/proc/self/status", "r");
  if (!file) return false;
  const bool unlocked = __fsetlocking(file, FSETLOCKING_QUERY) == FSETLOCKING_BYCALLER;
  std::fclose(file);
  return unlocked;
}
#endif

TEST(FilesReadUnlockedTest, OnlyTheThreadInsideOpensFilesWithoutTheLock) {
  if (!platform::video::CanReadFilesUnlocked()) GTEST_SKIP() << "not on this system";
#if defined(__GLIBC__)
  EXPECT_FALSE(OpensUnlocked());
  {
    FilesReadUnlocked outer;
    EXPECT_TRUE(OpensUnlocked());
    bool otherThread = true;
    std::thread([&] { otherThread = OpensUnlocked(); }).join();
    EXPECT_FALSE(otherThread);
    { FilesReadUnlocked inner; }
    EXPECT_TRUE(OpensUnlocked()) << "the inner one ended, not the outer";
  }
  EXPECT_FALSE(OpensUnlocked());
#endif
}

}  // namespace
