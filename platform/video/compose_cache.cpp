/*
 * Prepares a private folder for X11's compose cache and only then names it in the environment, so
 * any failure leaves the variable unset.
 */
#include "platform/video/compose_cache.h"

#include <cstdlib>
#include <system_error>

namespace platform::video {

void KeepComposeTableCache(const std::filesystem::path& preferenceFolder) {
#if defined(__linux__) && !defined(__ANDROID__)
  if (preferenceFolder.empty() || std::getenv("XCOMPOSECACHE") != nullptr) return;
  const std::filesystem::path folder = preferenceFolder / "compose-cache";
  std::error_code ec;
  std::filesystem::create_directory(folder, ec);
  // A folder left by an earlier start is no error; anything else at that path ends the attempt.
  if (ec || !std::filesystem::is_directory(folder, ec)) return;
  // X11 ignores a cache folder that others may write.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, ec);
  if (ec) return;
  setenv("XCOMPOSECACHE", folder.c_str(), 0);
#else
  (void)preferenceFolder;
#endif
}

}  // namespace platform::video
