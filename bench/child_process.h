#pragma once
// Starting a program as a child for the whole-program benchmarks, with a home of its own: HOME
// and XDG_DATA_HOME point into a scratch folder, so that a window run's preference folder (the
// profile, the statistics, the picture rasters) never touches the developer's own.

#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

// A fresh folder standing in for the player's home, removed with everything in it at the end.
class ScratchHome {
 public:
  ScratchHome();
  ~ScratchHome();
  ScratchHome(const ScratchHome&) = delete;
  ScratchHome& operator=(const ScratchHome&) = delete;

  bool ok() const { return !path_.empty(); }
  // The folder itself, there from the start.
  const std::string& path() const { return path_; }
  // XDG_DATA_HOME; SDL's preference folder for the game lies below it.
  std::string DataFolder() const { return path_ + "/data"; }
  // The game's store of preferences, as SDL's preference path names it there.
  std::string PreferencesFile() const { return DataFolder() + "/FenzoStudio/Fenzo/preferences.db"; }
  // This process's environment with HOME and XDG_DATA_HOME replaced.
  std::vector<std::string> Environment() const;

 private:
  std::string path_;
};

struct ChildResult {
  bool ok = false;  // exited 0
  double wallSeconds = 0;
  double cpuSeconds = 0;
  double maxResidentMegabytes = 0;
};

// Starts `program` with its output thrown away; the child's id, or -1 if it did not start.
pid_t StartQuietly(const std::string& program, std::vector<std::string> args,
                   const ScratchHome& home);
// Runs it to its end.
ChildResult RunQuietly(const std::string& program, std::vector<std::string> args,
                       const ScratchHome& home);
// From exec to the first byte the child writes on its output, dynamic loading included (its
// shut-down is not counted); negative when it did not start, said nothing or did not exit 0.
double SecondsToFirstOutput(const std::string& program, std::vector<std::string> args,
                            const ScratchHome& home);

}  // namespace bench
