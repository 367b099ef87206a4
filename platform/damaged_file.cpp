#include "platform/damaged_file.h"

#include <ctime>
#include <system_error>

namespace platform {
namespace {

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::string UtcStamp(std::chrono::system_clock::time_point now) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path out = file;
  out += std::string(suffix);
  return out;
}

bool AnySiblingExists(const std::filesystem::path& file) {
  for (std::string_view suffix : kSqliteSiblingSuffixes) {
    if (Exists(WithSuffix(file, suffix))) return true;
  }
  return false;
}

bool AnyOfFileOrSiblingsExists(const std::filesystem::path& file) {
  return Exists(file) || AnySiblingExists(file);
}

std::filesystem::path DamagedFileName(const std::filesystem::path& file,
                                      std::chrono::system_clock::time_point now) {
  const std::string base = ".damaged-" + UtcStamp(now);
  std::filesystem::path candidate = WithSuffix(file, base);
  for (int counter = 2; AnyOfFileOrSiblingsExists(candidate); ++counter) {
    candidate = WithSuffix(file, base + "-" + std::to_string(counter));
  }
  return candidate;
}

MoveAsideResult MoveDamagedFileAside(const std::filesystem::path& file,
                                     std::chrono::system_clock::time_point now) {
  MoveAsideResult result;
  result.keptAs = DamagedFileName(file, now);
  result.moved = true;
  auto move = [&](const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!Exists(from)) return;
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec && result.moved) {
      result.moved = false;
      result.error = "cannot rename " + from.string() + ": " + ec.message();
    }
  };
  // The main file first: if it cannot move, its journals must stay with it.
  move(file, result.keptAs);
  if (!result.moved) return result;
  for (std::string_view suffix : kSqliteSiblingSuffixes) {
    move(WithSuffix(file, suffix), WithSuffix(result.keptAs, suffix));
  }
  return result;
}

}  // namespace platform
