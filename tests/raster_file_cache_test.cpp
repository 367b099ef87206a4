// Picture rasters kept in files for the next start: read back exactly as written, only for
// the very key they were written for, never from a damaged file, and within their budget.

#include "platform/video/raster_file_cache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/log.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::video::RasterFileCache;
using platform::video::RasterKey;

// Writes rasters to a scratch folder through the cache and reads them back, after changing the
// key, damaging the file or filling the budget. The folder is the state that cache objects share,
// so a second cache on it stands for the next start of the program. Tests reach behind the cache
// through Files to cut, overwrite or date what it wrote. A load that finds nothing usable comes
// back as an empty optional.
constexpr uint32_t kArgb = 0x16362004;  // SDL_PIXELFORMAT_ARGB8888
constexpr uint32_t kAbgr = 0x16762004;  // SDL_PIXELFORMAT_ABGR8888

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  // Rows are packed at four bytes a pixel. The view points into the vector, so it holds only while
  // this picture lives and its pixels are not reallocated.
  platform::video::RasterPixels View() { return {width, height, width * 4, pixels.data()}; }
  bool operator==(const Picture&) const = default;
};

// Every pixel differs from its neighbours, so a shifted row shows.
Picture Pattern(int w, int h) {
  Picture picture{w, h, std::vector<uint32_t>(static_cast<size_t>(w * h))};
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    // The product is cut to 32 bits and the top byte forced to full alpha: index 0 gives
    // 0xFF000000, index 1 gives 0xFF3779B1.
    picture.pixels[i] = static_cast<uint32_t>(i * 2654435761u) | 0xFF000000u;
  }
  return picture;
}

// Load passes the stored size to the callback, which allocates the picture and returns the memory
// to fill. When Load returns false, whatever was allocated is dropped.
std::optional<Picture> LoadPicture(RasterFileCache& cache, const RasterKey& key) {
  Picture picture;
  bool loaded = cache.Load(key, [&](int w, int h) {
    picture = Picture{w, h, std::vector<uint32_t>(static_cast<size_t>(w * h))};
    return picture.View();
  });
  return loaded ? std::optional(picture) : std::nullopt;
}

std::vector<fs::path> Files(const fs::path& folder) {
  std::vector<fs::path> files;
  // Iterating over a missing folder would throw; here it counts as empty.
  if (fs::exists(folder)) {
    for (const auto& item : fs::directory_iterator(folder)) files.push_back(item.path());
  }
  return files;
}

// Asks for 100 x 120, while the stored picture is 100 x 130, so the size read back has to come
// from the file and not from the key.
const RasterKey kKey{0x1234, 100, 120, false, 0xFFFFFF, kArgb};

class RasterFiles : public ::testing::Test {
 protected:
  fs::path Folder() const { return scratch_ / "rasters"; }

  test_support::ScratchDir scratch_;
  platform::log::Capture log_;
  Picture picture_ = Pattern(100, 130);  // covers 100 x 120 at its own aspect
};

TEST_F(RasterFiles, ARasterIsReadBackOnlyForTheKeyItWasWrittenFor) {
  RasterFileCache cache(Folder(), 1u << 20);
  EXPECT_FALSE(LoadPicture(cache, kKey)) << "nothing written yet";
  cache.Store(kKey, picture_.View());
  // A new object has nothing in memory, so a hit proves the raster came from the file.
  RasterFileCache nextStart(Folder(), 1u << 20);
  EXPECT_EQ(LoadPicture(nextStart, kKey), picture_) << "the raster's own size, every pixel";

  // Each entry changes one field of the key, so a field left out of the match would show up by its
  // index.
  const std::vector<std::function<void(RasterKey&)>> changes = {
      [](RasterKey& k) { k.pictureHash ^= 1; }, [](RasterKey& k) { k.width += 1; },
      [](RasterKey& k) { k.height -= 1; },      [](RasterKey& k) { k.halfTurn = true; },
      [](RasterKey& k) { k.tint = 0xFF0000; },  [](RasterKey& k) { k.pixelFormat = kAbgr; }};
  for (size_t i = 0; i < changes.size(); ++i) {
    RasterKey other = kKey;
    changes[i](other);
    EXPECT_FALSE(LoadPicture(cache, other)) << "change " << i;
  }
}

TEST_F(RasterFiles, ADamagedFileCountsAsAbsent) {
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> damages = {
      {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
      {"header cut", [](const fs::path& f) { fs::resize_file(f, 20); }},
      {"last row cut", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 1); }},
      {"bytes after the pixels",
       [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::app) << 'x'; }},
      {"garbage",
       [](const fs::path& f) {
         std::ofstream(f, std::ios::binary | std::ios::trunc) << std::string(60'000, '\x7f');
       }},
      {"a huge size in the header",
       [](const fs::path& f) {
         // Opening for both reading and writing keeps the existing contents, so only the four
         // bytes at offset 40 change.
         std::fstream file(f, std::ios::binary | std::ios::in | std::ios::out);
         file.seekp(40);
         // At four bytes a pixel, a side of 1 << 30 makes 2^32 bytes, which no longer fits in 32
         // bits.
         int32_t huge = 1 << 30;
         file.write(reinterpret_cast<const char*>(&huge), sizeof huge);
       }},
  };
  for (const auto& [name, damage] : damages) {
    // Starts each kind of damage from an empty folder, so that the single file found is the one
    // just written.
    fs::remove_all(Folder());
    RasterFileCache cache(Folder(), 1u << 20);
    cache.Store(kKey, picture_.View());
    ASSERT_EQ(Files(Folder()).size(), 1u);
    damage(Files(Folder()).front());
    EXPECT_FALSE(LoadPicture(cache, kKey)) << name;
    // Written again, it reads back.
    cache.Store(kKey, picture_.View());
    EXPECT_EQ(LoadPicture(cache, kKey), picture_) << name;
  }
}

TEST_F(RasterFiles, TheLeastRecentlyUsedGoWhenTheBudgetIsFull) {
  // 100 x 130 x 4 + 64 = 52,064 bytes. The budget of two files is 104,128, so a third one forces a
  // file out.
  const uint64_t oneFile = 100 * 130 * 4 + 64;
  RasterFileCache cache(Folder(), 2 * oneFile);
  RasterKey a = kKey, b = kKey, c = kKey;
  b.pictureHash = 2;
  c.pictureHash = 3;
  cache.Store(a, picture_.View());
  cache.Store(b, picture_.View());
  // Both written long ago, then `a` drawn again at this start.
  const auto now = fs::file_time_type::clock::now();
  for (const fs::path& file : Files(Folder()))
    fs::last_write_time(file, now - std::chrono::hours(2));
  // Both files carry the same old time, so this load is what makes `a` more recent than `b`.
  EXPECT_TRUE(LoadPicture(cache, a));
  cache.Store(c, picture_.View());
  EXPECT_EQ(Files(Folder()).size(), 2u);
  EXPECT_TRUE(LoadPicture(cache, a));
  EXPECT_FALSE(LoadPicture(cache, b)) << "the least recently used";
  EXPECT_TRUE(LoadPicture(cache, c));
}

TEST_F(RasterFiles, AFolderThatCannotBeWrittenOnlyCostsTheFile) {
  // A plain file takes the folder's path, so the folder cannot be created and every store fails.
  std::ofstream(Folder()) << "a file where the folder should be";
  RasterFileCache cache(Folder(), 1u << 20);
  cache.Store(kKey, picture_.View());
  // The second failure must add no log line.
  cache.Store(kKey, picture_.View());
  EXPECT_FALSE(LoadPicture(cache, kKey));
  EXPECT_EQ(log_.Lines().size(), 1u) << "one line per run";
}

}  // namespace
