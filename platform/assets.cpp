/*
 * Turns relative asset names into open SDL streams by trying a list of folders in order. The extra
 * roots come first, the most recently added at the front, and then the single main root, which is
 * the override, the environment's folder or the default, in that order of preference. Every read
 * goes through OpenChecked, which refuses unsuitable names before Open touches the disk. The
 * folder lists live in function-local statics, built on first use.
 */
#include "platform/assets.h"

#include <SDL.h>

#include <filesystem>
#include <vector>

namespace platform::assets {
namespace {

std::string& OverrideRoot() {
  static std::string root;
  return root;
}

// FENZO_ASSETS, with its trailing slash; empty when not set.
const std::string& EnvironmentRoot() {
  // Read once and kept, so changing the variable later in the run has no effect. A value of "data"
  // becomes "data/".
  static const std::string root = [] {
    const char* value = SDL_getenv("FENZO_ASSETS");
    std::string folder = value ? value : "";
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
  }();
  return root;
}

std::string DefaultRoot() {
#ifdef __ANDROID__
  return "";  // relative paths open files inside the package
#else
  if (char* base = SDL_GetBasePath()) {
    std::filesystem::path beside = std::filesystem::path(base) / "assets";
    SDL_free(base);
    // With an error code, a folder that is missing or cannot be examined yields false instead of
    // an exception, and the source tree is used.
    std::error_code error;
    if (std::filesystem::is_directory(beside, error)) return beside.string() + "/";
  }
  return std::string(FENZO_SOURCE_ASSETS) + "/";
#endif
}

std::vector<std::string>& ExtraRoots() {
  static std::vector<std::string> roots = [] {
    std::vector<std::string> found;
    // With the environment's folder set, the generated assets must not come before it, so the list
    // starts empty.
    if (!EnvironmentRoot().empty()) return found;
#if defined(FENZO_GENERATED_ASSETS) && !defined(__ANDROID__)
    std::error_code error;
    if (std::filesystem::is_directory(FENZO_GENERATED_ASSETS, error)) {
      found.push_back(std::string(FENZO_GENERATED_ASSETS) + "/");
    }
#endif
    return found;
  }();
  return roots;
}

SDL_RWops* Open(const std::string& relativePath) {
  for (const std::string& root : ExtraRoots()) {
    std::string path = root + relativePath;
    std::error_code error;
    // Skips folders and missing files, so the search moves on to the next root.
    if (!std::filesystem::is_regular_file(path, error)) continue;
    if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) return file;
  }
  return SDL_RWFromFile((Root() + relativePath).c_str(), "rb");
}

}  // namespace

void AddRoot(std::string root) {
  if (root.empty()) return;
  if (root.back() != '/') root += '/';
  // Inserted at the front: after adding "a" and then "b", "b/" is searched first and can hide
  // files of the same name in "a/".
  ExtraRoots().insert(ExtraRoots().begin(), std::move(root));
}

void SetRoot(std::string root) {
  // An empty root stays empty, because a lone "/" would count as an override instead of restoring
  // the default.
  if (!root.empty() && root.back() != '/') root += '/';
  OverrideRoot() = std::move(root);
}

const std::string& Root() {
  static const std::string defaultRoot =
      EnvironmentRoot().empty() ? DefaultRoot() : EnvironmentRoot();
  // The override is checked on every call, so SetRoot takes effect at once, though the default is
  // worked out only once.
  return OverrideRoot().empty() ? defaultRoot : OverrideRoot();
}

namespace {

// Asset names come from our own data; still, never let one climb out of the asset folder.
SDL_RWops* OpenChecked(const std::string& relativePath) {
  // Any ".." is refused, even inside a name such as "a..b.wav".
  if (relativePath.empty() || relativePath.front() == '/' ||
      relativePath.find("..") != std::string::npos) {
    return nullptr;
  }
  return Open(relativePath);
}

}  // namespace

SDL_RWops* OpenStream(const std::string& relativePath) {
  return OpenChecked(relativePath);
}

std::optional<int64_t> Size(const std::string& relativePath) {
  SDL_RWops* file = OpenChecked(relativePath);
  if (!file) return std::nullopt;
  Sint64 size = SDL_RWsize(file);
  SDL_RWclose(file);
  // SDL reports a negative size when it cannot tell the length.
  if (size < 0) return std::nullopt;
  return size;
}

std::optional<std::string> ReadPart(const std::string& relativePath, int64_t offset,
                                    size_t length) {
  SDL_RWops* file = OpenChecked(relativePath);
  if (!file) return std::nullopt;
  std::string bytes(length, '\0');
  size_t read = 0;
  if (SDL_RWseek(file, offset, RW_SEEK_SET) == offset) {
    read = SDL_RWread(file, bytes.data(), 1, bytes.size());
  } else {
    SDL_RWclose(file);
    return std::nullopt;
  }
  SDL_RWclose(file);
  // Cuts off what was not filled: 20 bytes asked for at offset 90 of a 100-byte file give 10.
  bytes.resize(read);
  return bytes;
}

std::optional<std::string> Read(const std::string& relativePath) {
  SDL_RWops* file = OpenChecked(relativePath);
  if (!file) return std::nullopt;
  std::string bytes;
  Sint64 size = SDL_RWsize(file);
  if (size > 0) bytes.resize(static_cast<size_t>(size));
  size_t read = size > 0 ? SDL_RWread(file, bytes.data(), 1, bytes.size()) : 0;
  SDL_RWclose(file);
  // A short read gives nothing rather than a truncated file, unlike ReadPart; an empty file gives
  // an empty string.
  if (size > 0 && read != bytes.size()) return std::nullopt;
  return bytes;
}

}  // namespace platform::assets
