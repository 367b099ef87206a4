#include "platform/video/font_bytes.h"

#include <map>
#include <mutex>

#include "platform/assets.h"
#include "platform/run_ahead.h"

namespace platform::video {

std::shared_ptr<const std::string> FontBytes(const std::string& asset) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const std::string>> read;
  const std::string key = assets::Root() + asset;
  {
    std::lock_guard lock(mutex);
    if (auto it = read.find(key); it != read.end()) return it->second;
  }
  // Read outside the lock: another font is not kept waiting for this one.
  auto bytes = assets::Read(asset);
  if (!bytes || bytes->empty()) return nullptr;  // asked again next time, as a file may appear
  std::lock_guard lock(mutex);
  return read.emplace(key, std::make_shared<const std::string>(std::move(*bytes))).first->second;
}

std::future<void> ReadFontsAhead(std::vector<std::string> assets) {
  return RunAhead([assets = std::move(assets)] {
    for (const std::string& asset : assets) FontBytes(asset);
  });
}

}  // namespace platform::video
