#include "platform/video/compose_cache.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/scoped_env.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

std::optional<std::string> ComposeCacheVariable() {
  const char* value = std::getenv("XCOMPOSECACHE");
  return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(ComposeCacheTest, PointsX11AtAFolderOnlyItsOwnerCanWrite) {
  test_support::ScopedEnv variable("XCOMPOSECACHE", "");
  unsetenv("XCOMPOSECACHE");
  test_support::ScratchDir dir;
  const fs::path folder = dir / "compose-cache";
  // Left by an older start with looser rights: X11 would refuse it as it is.
  fs::create_directory(folder);
  fs::permissions(folder, fs::perms::all);
  platform::video::KeepComposeTableCache(dir.Path());
  EXPECT_EQ(ComposeCacheVariable(), folder.string());
  EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
}

TEST(ComposeCacheTest, LeavesTheUsersOwnChoiceAndMissingFoldersAlone) {
  test_support::ScopedEnv variable("XCOMPOSECACHE", "/somewhere/chosen");
  test_support::ScratchDir dir;
  platform::video::KeepComposeTableCache(dir.Path());
  EXPECT_EQ(ComposeCacheVariable(), "/somewhere/chosen");
  EXPECT_FALSE(fs::exists(dir / "compose-cache"));

  unsetenv("XCOMPOSECACHE");
  platform::video::KeepComposeTableCache({});
  EXPECT_EQ(ComposeCacheVariable(), std::nullopt);
  // A preference folder that is a file, not a folder: nothing to keep the cache in.
  const fs::path notAFolder = dir / "file";
  std::FILE* f = std::fopen(notAFolder.c_str(), "w");
  std::fclose(f);
  platform::video::KeepComposeTableCache(notAFolder);
  EXPECT_EQ(ComposeCacheVariable(), std::nullopt);
}

}  // namespace
