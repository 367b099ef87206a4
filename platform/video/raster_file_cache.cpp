/*
 * Stores each raster in one file whose name and header both derive from its key. Load rebuilds the
 * header it expects, compares it with the stored one and only then asks the caller for memory to
 * read rows into. Store writes the same layout through WriteWholeFile, then trims the folder.
 * Modification times, set by writing and refreshed by Load, decide which files go first. The
 * first-frame list is a small text file in the same folder, so it counts towards the same budget.
 */
#include "platform/video/raster_file_cache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/log.h"

namespace platform::video {
namespace {

constexpr char kMagic[8] = {'F', 'Z', 'R', 'A', 'S', 'T', '1', '\n'};
// Bounds both sides, so width * 4 is at most 16384 and cannot overflow an int, and a damaged
// header cannot ask for a huge allocation.
constexpr int kMaxSide = 4096;

// Fixed-width fields in the machine's byte order: the files never leave the device.
struct Header {
  // The fields add up to 40 bytes with no padding between them. SameHeader and FileOf work on the
  // raw bytes, so a new field must not leave a gap whose contents are undefined.
  char magic[8];
  uint64_t pictureHash;
  uint32_t rasteriserVersion;
  uint32_t pixelFormat;
  int32_t width;
  int32_t height;
  uint32_t halfTurn;
  uint32_t tint;
};

// What the key asked for, then the raster's own size (a picture covers the asked size at its
// own aspect, so one side may be longer).
struct FileHeader {
  Header key;
  int32_t rasterWidth;
  int32_t rasterHeight;
};

// The version built against, so that reading a raster back never needs the library itself.
uint32_t RasteriserVersion() {
  // One byte each for minor and patch: major 1, minor 2, patch 3 pack into 0x010203. A build
  // against another version gets other file names, and the old files age out through the budget.
  return static_cast<uint32_t>(SDL_IMAGE_MAJOR_VERSION) << 16 |
         static_cast<uint32_t>(SDL_IMAGE_MINOR_VERSION) << 8 | SDL_IMAGE_PATCHLEVEL;
}

Header HeaderOf(const RasterKey& key) {
  Header header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.pictureHash = key.pictureHash;
  header.rasteriserVersion = RasteriserVersion();
  header.pixelFormat = key.pixelFormat;
  header.width = key.width;
  header.height = key.height;
  header.halfTurn = key.halfTurn ? 1 : 0;
  header.tint = key.tint;
  return header;
}

bool SameHeader(const Header& a, const Header& b) {
  return std::memcmp(&a, &b, sizeof(Header)) == 0;
}

uint64_t Fnv1a(const void* data, size_t size, uint64_t hash = 14695981039346656037ull) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  return hash;
}

bool UsableSide(int side) {
  return side > 0 && side <= kMaxSide;
}

bool Usable(const RasterKey& key) {
  // Counts the format's significant bits, not its storage size: a layout with 24 used bits in 4
  // bytes is refused, and so is the default format 0.
  return UsableSide(key.width) && UsableSide(key.height) && SDL_BITSPERPIXEL(key.pixelFormat) == 32;
}

}  // namespace

uint64_t HashPictureBytes(std::string_view bytes) {
  return Fnv1a(bytes.data(), bytes.size());
}

RasterFileCache::RasterFileCache(std::filesystem::path folder, uint64_t budgetBytes)
    : folder_(std::move(folder)), budgetBytes_(budgetBytes) {}

// The hash only picks the file. Two keys that collide share a name, and the header comparison in
// Load then rejects the wrong raster. The name takes 16 hex digits, 7 characters of suffix and a
// terminator, 24 of the 32 bytes.
std::filesystem::path RasterFileCache::FileOf(const RasterKey& key) const {
  Header header = HeaderOf(key);
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.raster",
                static_cast<unsigned long long>(Fnv1a(&header, sizeof header)));
  return folder_ / name;
}

bool RasterFileCache::Load(const RasterKey& key,
                           const std::function<RasterPixels(int w, int h)>& make) const {
  if (!Usable(key)) return false;
  const std::filesystem::path file = FileOf(key);
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  FileHeader header{};
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header) ||
      !SameHeader(header.key, HeaderOf(key)) || !UsableSide(header.rasterWidth) ||
      !UsableSide(header.rasterHeight)) {
    return false;
  }
  // From here on a failure may leave the caller's pixels partly filled, so they must be dropped
  // whenever Load returns false.
  RasterPixels raster = make(header.rasterWidth, header.rasterHeight);
  if (!raster.pixels || raster.width != header.rasterWidth ||
      raster.height != header.rasterHeight || raster.pitch < raster.width * 4) {
    return false;
  }
  // Rows are packed in the file whatever the pitch in memory: a raster 100 wide with a pitch of
  // 512 reads 400 bytes a row and skips 112 in memory.
  const auto rowBytes = static_cast<std::streamsize>(raster.width) * 4;
  bool complete = true;
  for (int y = 0; y < raster.height && complete; ++y) {
    char* row = static_cast<char*>(raster.pixels) + static_cast<ptrdiff_t>(y) * raster.pitch;
    complete = static_cast<bool>(in.read(row, rowBytes));
  }
  // Exactly the pixels and nothing after them: anything else is not a file this cache wrote.
  if (!complete || in.peek() != std::ifstream::traits_type::eof()) return false;
  // Touched on use, so that the budget lets the rasters of past screen sizes go first.
  std::error_code ignored;
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now(), ignored);
  return true;
}

bool WriteWholeFile(const std::filesystem::path& file, std::ios::openmode mode,
                    const std::function<bool(std::ostream&)>& write) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  std::filesystem::path temporary = file;
  // Beside the target, so that the rename stays within one file system. The process id separates
  // processes but not threads, so writes of the same file within one process must not overlap.
  temporary += ".tmp-" + std::to_string(getpid());
  bool written = false;
  {
    std::ofstream out(temporary, mode | std::ios::trunc);
    written = write(out);
    // Closed before the check because buffered bytes may reach the disk, and fail to, only now.
    // The stream's state also catches a file that never opened, even where `write` returned true
    // regardless, as the first-frame writer does.
    out.close();
    written = written && !out.fail();
  }
  // A successful rename clears `error`, so a complaint left by create_directories does not count
  // against a file that was written.
  if (written) std::filesystem::rename(temporary, file, error);
  if (!written || error) {
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

void RasterFileCache::Store(const RasterKey& key, const RasterPixels& raster) {
  // The same limits Load applies, so nothing is stored that could not be read back.
  if (!Usable(key) || !raster.pixels || !UsableSide(raster.width) || !UsableSide(raster.height) ||
      raster.pitch < raster.width * 4) {
    return;
  }
  const bool written = WriteWholeFile(FileOf(key), std::ios::binary, [&](std::ostream& out) {
    FileHeader header{HeaderOf(key), raster.width, raster.height};
    bool ok = static_cast<bool>(out.write(reinterpret_cast<const char*>(&header), sizeof header));
    const auto rowBytes = static_cast<std::streamsize>(raster.width) * 4;
    for (int y = 0; y < raster.height && ok; ++y) {
      const char* row =
          static_cast<const char*>(raster.pixels) + static_cast<ptrdiff_t>(y) * raster.pitch;
      ok = static_cast<bool>(out.write(row, rowBytes));
    }
    return ok;
  });
  if (!written) {
    if (!warned_) {
      warned_ = true;
      log::Write("Picture cache cannot be written in " + folder_.string());
    }
    return;
  }
  TrimToBudget();
}

namespace {

constexpr const char* kFirstFrameFile = "first-frame.list";
constexpr const char* kFirstFrameMagic = "FZFIRST1";
constexpr size_t kMostFirstFrameKeys = 64;

}  // namespace

FirstFrameRasters RasterFileCache::ReadFirstFrame() const {
  std::ifstream in(folder_ / kFirstFrameFile);
  FirstFrameRasters list;
  std::string magic;
  if (!(in >> magic >> list.windowWidth >> list.windowHeight) || magic != kFirstFrameMagic) {
    return {};
  }
  in >> std::hex;
  RasterKey key;
  int halfTurn = 0;
  while (in >> key.pictureHash >> key.width >> key.height >> halfTurn >> key.tint >>
         key.pixelFormat) {
    key.halfTurn = halfTurn != 0;
    // An unusable key or a 65th one voids the whole list instead of shortening it.
    if (!Usable(key) || list.keys.size() == kMostFirstFrameKeys) return {};
    list.keys.push_back(key);
  }
  // Anything left unread is not a list this cache wrote.
  if (!in.eof()) return {};
  return list;
}

void RasterFileCache::WriteFirstFrame(const FirstFrameRasters& list) {
  WriteWholeFile(folder_ / kFirstFrameFile, std::ios::out, [&](std::ostream& out) {
    // The window size is decimal and everything after it hexadecimal, so a key's width of 1080 is
    // written as 438. ReadFirstFrame switches base at the same point; the two must change
    // together.
    out << kFirstFrameMagic << ' ' << list.windowWidth << ' ' << list.windowHeight << '\n'
        << std::hex;
    for (const RasterKey& key : list.keys) {
      // Left out because a single unusable key would make ReadFirstFrame reject the list.
      if (!Usable(key)) continue;
      out << key.pictureHash << ' ' << key.width << ' ' << key.height << ' '
          << (key.halfTurn ? 1 : 0) << ' ' << key.tint << ' ' << key.pixelFormat << '\n';
    }
    return true;
  });
}

void RasterFileCache::TrimToBudget() {
  struct Entry {
    std::filesystem::path path;
    std::filesystem::file_time_type used;
    uintmax_t size;
  };
  std::vector<Entry> entries;
  uintmax_t total = 0;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(folder_, error)) {
    std::error_code itemError;
    if (!item.is_regular_file(itemError)) continue;
    Entry entry{item.path(), item.last_write_time(itemError), item.file_size(itemError)};
    if (itemError) continue;
    total += entry.size;
    entries.push_back(std::move(entry));
  }
  if (total <= budgetBytes_) return;
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return a.used < b.used; });
  // Oldest first, and only until the total fits: with a budget of 100 and files of 40, 50 and 30
  // from oldest to newest, removing the 40 leaves 80 and stops. A raster larger than the budget by
  // itself goes too, even if just stored.
  for (const Entry& entry : entries) {
    if (total <= budgetBytes_) break;
    // A file that cannot be removed still counts, so the next oldest goes in its place.
    if (std::filesystem::remove(entry.path, error)) total -= entry.size;
  }
}

}  // namespace platform::video
