/*
 * Renames a damaged file and its siblings to a timestamped name that is still free, and later
 * finds the newest such copy again. MoveDamagedFileAside picks the name through DamagedFileName
 * and hands it to RenameWithSiblings, which reports failure as text. NewestKeptCopy reads the time
 * and counter back out of the file names, so the format written here must match what it parses.
 * RecoveredName gives a name this search no longer matches.
 */
#include "platform/damaged_file.h"

#include <cstdio>
#include <cstdlib>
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
  // A leftover sibling also makes a name taken, because on POSIX a rename replaces an existing
  // target file without asking. The first name has no counter, so the second one gets "-2".
  for (int counter = 2; AnyOfFileOrSiblingsExists(candidate); ++counter) {
    candidate = WithSuffix(file, base + "-" + std::to_string(counter));
  }
  return candidate;
}

std::string RenameWithSiblings(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::string error;
  auto move = [&](const std::filesystem::path& source, const std::filesystem::path& target) {
    if (!Exists(source)) return;
    std::error_code ec;
    std::filesystem::rename(source, target, ec);
    // Only the first error is kept, but the remaining siblings are still tried.
    if (ec && error.empty()) error = "cannot rename " + source.string() + ": " + ec.message();
  };
  // The main file first: if it cannot move, its journals must stay with it.
  move(from, to);
  // An absent main file is no error, so its siblings still move.
  if (!error.empty()) return error;
  for (std::string_view suffix : kSqliteSiblingSuffixes) {
    move(WithSuffix(from, suffix), WithSuffix(to, suffix));
  }
  return error;
}

MoveAsideResult MoveDamagedFileAside(const std::filesystem::path& file,
                                     std::chrono::system_clock::time_point now) {
  MoveAsideResult result;
  result.keptAs = DamagedFileName(file, now);
  result.error = RenameWithSiblings(file, result.keptAs);
  result.moved = result.error.empty();
  return result;
}

std::filesystem::path NewestKeptCopy(const std::filesystem::path& file) {
  const std::string prefix = file.filename().string() + ".damaged-";
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  std::filesystem::path newest;
  std::string newestStamp;
  std::error_code ec;
  // With ec, a folder that cannot be opened gives an empty loop rather than an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    std::string stamp = name.substr(prefix.size());
    bool isSibling = false;
    for (std::string_view suffix : kSqliteSiblingSuffixes) {
      // A "-wal" ending would otherwise be read as a counter, and the journal could be returned as
      // the copy itself.
      if (stamp.size() > suffix.size() &&
          stamp.compare(stamp.size() - suffix.size(), suffix.size(), suffix) == 0) {
        isSibling = true;
      }
    }
    if (isSibling) continue;
    // "20240131T235959Z" then "-2", "-3", ...: the time first, then the counter as a number.
    const size_t dash = stamp.find('-');
    const std::string time = stamp.substr(0, dash);
    const int counter = dash == std::string::npos ? 1 : std::atoi(stamp.c_str() + dash + 1);
    char key[64];
    // Zero padding makes text order match number order: "-10" gives "/000000010", which sorts
    // after "/000000009", while a plain "10" would sort before "9".
    std::snprintf(key, sizeof key, "%s/%09d", time.c_str(), counter);
    if (newest.empty() || key > newestStamp) {
      newest = entry.path();
      newestStamp = key;
    }
  }
  return newest;
}

std::filesystem::path RecoveredName(const std::filesystem::path& keptCopy) {
  std::string name = keptCopy.filename().string();
  // The last marker is the one replaced, in case the original name held one too; 9 is the length
  // of ".damaged-".
  const size_t at = name.rfind(".damaged-");
  if (at != std::string::npos) name.replace(at, 9, ".recovered-");
  return keptCopy.parent_path() / name;
}

}  // namespace platform
