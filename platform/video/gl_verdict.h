#pragma once
// Whether this machine's OpenGL is worth using, decided without keeping a software OpenGL
// loaded in the game. The question is put to fenzo-gl-probe, a small program beside the game,
// in a process of its own; its answer is kept in the preference folder under a key made of
// what identifies the OpenGL driver (the display, the graphics devices and their drivers, the
// OpenGL libraries' sizes and dates, the environment variables that steer them), so that later
// starts read it back at the cost of a few file lookups, and ask again when any of it changes.
// Desktop only: Android always uses its graphics device. Inside the display only.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::video {

enum class GlVerdict { Hardware, Software, None };

std::string_view NameOf(GlVerdict verdict);
std::optional<GlVerdict> ParseGlVerdict(std::string_view text);

// What identifies the OpenGL driver a window would get here, as text (hashed into the key).
std::string GlDriverIdentity();
uint64_t GlDriverKey(std::string_view identity);

// The verdict kept in `file` for `key`; nothing when there is none, or it is of another key
// or unreadable.
std::optional<GlVerdict> ReadGlVerdict(const std::filesystem::path& file, uint64_t key);
// Keeps the verdict (written aside and renamed: a reader never sees half a file). Failures only
// cost asking again next time.
void WriteGlVerdict(const std::filesystem::path& file, uint64_t key, GlVerdict verdict);

// The probe program running in its own process.
class GlProbe {
 public:
  // Starts `program` (fenzo-gl-probe); nothing when it cannot be started.
  static std::optional<GlProbe> Start(const std::filesystem::path& program);
  // Where the probe program is: beside the running program.
  static std::filesystem::path BesideThisProgram();
  // Whether `program` is there to be started.
  static bool Startable(const std::filesystem::path& program);
  GlProbe(GlProbe&& other) noexcept;
  GlProbe& operator=(GlProbe&& other) noexcept;
  ~GlProbe();

  // Its answer, waiting at most `seconds`; nothing when it gave none in time (it is then
  // stopped).
  std::optional<GlVerdict> Wait(double seconds);
  // Its answer if it has given one, without waiting; nothing while it has not. Once it has
  // answered, or never will (it ended without a word, or garbled), it is stopped and finished().
  std::optional<GlVerdict> Poll();
  bool finished() const { return output_ < 0; }

 private:
  GlProbe(pid_t pid, int output) : pid_(pid), output_(output) {}
  // Reads what the probe says within `milliseconds`; true once nothing more is to come.
  bool Read(int milliseconds);
  std::optional<GlVerdict> Finish();
  void Stop();
  pid_t pid_ = -1;
  int output_ = -1;
  std::string answer_;
};

}  // namespace platform::video
