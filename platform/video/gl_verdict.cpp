/*
 * Tells whether OpenGL here runs on hardware, in software or not at all, and keeps the answer in a
 * small file. GlDriverIdentity gathers text about the driver, GlDriverKey hashes it, and
 * ReadGlVerdict accepts a kept answer only under that same key. For a fresh answer, GlProbe::Start
 * spawns the probe with its output on a pipe, Wait or Poll gather the text through Read, and
 * Finish ends the process and parses it. The object owns the process and the pipe's read end; -1
 * in either field means there is nothing left to release.
 */
#include "platform/video/gl_verdict.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

extern char** environ;

namespace platform::video {
namespace {

namespace fs = std::filesystem;

// Raised when what the key is made of changes, so old verdicts are asked again.
constexpr std::string_view kFormat = "fenzo gl verdict 1";

// A path that is missing adds nothing, so a library that appears or vanishes changes the key as
// well. The inode tells apart a file replaced by another of equal size and date.
void AddFile(std::string& out, const fs::path& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return;
  out += path.string() + " " + std::to_string(info.st_size) + " " +
         std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + " " +
         std::to_string(info.st_ino) + "\n";
}

// Empty when the file cannot be opened, so callers put the result straight into the text without a
// check.
std::string FirstLine(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// The folder SDL was loaded from: the system's OpenGL libraries live beside it.
fs::path LibraryFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&SDL_Init), &info) == 0 || !info.dli_fname) return {};
  return fs::path(info.dli_fname).parent_path();
}

}  // namespace

std::string_view NameOf(GlVerdict verdict) {
  switch (verdict) {
    case GlVerdict::Hardware:
      return "hardware";
    case GlVerdict::Software:
      return "software";
    case GlVerdict::None:
      return "none";
  }
  return "none";
}

// Only trailing blanks and line ends are dropped: "software \r\n" gives Software, while "
// software" gives nothing.
std::optional<GlVerdict> ParseGlVerdict(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.remove_suffix(1);
  }
  for (GlVerdict verdict : {GlVerdict::Hardware, GlVerdict::Software, GlVerdict::None}) {
    if (text == NameOf(verdict)) return verdict;
  }
  return std::nullopt;
}

std::string GlDriverIdentity() {
  std::string out(kFormat);
  out += "\n";
  SDL_version sdl;
  SDL_GetVersion(&sdl);
  out += "sdl " + std::to_string(sdl.major) + "." + std::to_string(sdl.minor) + "." +
         std::to_string(sdl.patch) + "\n";
  // The display reached and whatever steers which OpenGL it gets.
  for (const char* name :
       {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEO_GL_DRIVER", "SDL_RENDER_DRIVER",
        "SDL_VIDEO_X11_FORCE_EGL", "LIBGL_ALWAYS_SOFTWARE", "LIBGL_DRIVERS_PATH", "GALLIUM_DRIVER",
        "MESA_LOADER_DRIVER_OVERRIDE", "__GLX_VENDOR_LIBRARY_NAME",
        "__EGL_VENDOR_LIBRARY_FILENAMES", "DRI_PRIME", "LD_LIBRARY_PATH"}) {
    const char* value = std::getenv(name);
    // A variable set to nothing still adds its "NAME=" line, so it makes another key than an unset
    // one.
    if (value) out += std::string(name) + "=" + value + "\n";
  }
  // The graphics devices and the kernel drivers bound to them.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/sys/class/drm", error)) {
    const std::string name = entry.path().filename().string();
    // Keeps devices such as "card0" and passes over their connectors, such as "card0-HDMI-A-1",
    // and other entries such as "renderD128".
    if (name.rfind("card", 0) != 0 || name.find('-') != std::string::npos) continue;
    const fs::path device = entry.path() / "device";
    std::error_code linkError;
    out += name + " " + FirstLine(device / "vendor") + " " + FirstLine(device / "device") + " " +
           fs::read_symlink(device / "driver", linkError).filename().string() + "\n";
  }
  out += "nvidia " + FirstLine("/proc/driver/nvidia/version") + "\n";
  // The OpenGL libraries themselves: an update replaces them.
  const fs::path libraries = LibraryFolder();
  if (!libraries.empty()) {
    for (const char* name :
         {"libGL.so.1", "libGLX.so.0", "libGLX_mesa.so.0", "libGLX_nvidia.so.0", "libEGL.so.1",
          "libEGL_mesa.so.0", "libEGL_nvidia.so.0", "libOpenGL.so.0", "dri"}) {
      AddFile(out, libraries / name);
    }
  }
  return out;
}

uint64_t GlDriverKey(std::string_view identity) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  // Without the cast, a byte above 127 would be sign-extended where char is signed and flip the
  // hash's upper bits too. The product wraps at 64 bits, as the hash intends.
  for (char c : identity) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

std::optional<GlVerdict> ReadGlVerdict(const fs::path& file, uint64_t key) {
  std::ifstream in(file);
  std::string format, keyText, verdict;
  if (!std::getline(in, format) || !std::getline(in, keyText) || !std::getline(in, verdict)) {
    return std::nullopt;
  }
  if (format != kFormat) return std::nullopt;
  // Compared as text, so this must format the key just as WriteGlVerdict does: 255 is "ff",
  // without prefix or leading zeros.
  std::ostringstream expected;
  expected << std::hex << key;
  if (keyText != expected.str()) return std::nullopt;
  return ParseGlVerdict(verdict);
}

void WriteGlVerdict(const fs::path& file, uint64_t key, GlVerdict verdict) {
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  fs::path aside = file;
  // Appended to the full name, which keeps it in the same folder: a rename replaces the old file
  // in one step only within one filesystem.
  aside += ".new";
  {
    std::ofstream out(aside, std::ios::trunc);
    out << kFormat << "\n" << std::hex << key << "\n" << NameOf(verdict) << "\n";
    // Checked before the rename, so a full disk leaves the earlier verdict in place.
    if (!out.flush()) return;
  }
  fs::rename(aside, file, error);
}

#if !defined(__ANDROID__)

bool GlProbe::Startable(const fs::path& program) {
  return !program.empty() && ::access(program.c_str(), X_OK) == 0;
}

std::optional<GlProbe> GlProbe::Start(const fs::path& program) {
  if (!Startable(program)) return std::nullopt;
  int pipeEnds[2];
  // Neither end survives into the probe except as the duplicate on its standard output, which does
  // not carry the flag. With the parent's write end closed after the spawn, the read end reports
  // the end once the probe is gone.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  // The driver's own complaints are not the game's.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string path = program.string();
  std::array<char*, 2> argv{path.data(), nullptr};
  pid_t pid = -1;
  int failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (failed != 0) {
    ::close(pipeEnds[0]);
    return std::nullopt;
  }
  return GlProbe(pid, pipeEnds[0]);
}

fs::path GlProbe::BesideThisProgram() {
  std::error_code error;
  fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return self.parent_path() / "fenzo-gl-probe";
}

bool GlProbe::Read(int milliseconds) {
  while (output_ >= 0 && answer_.find('\n') == std::string::npos) {
    pollfd ready{output_, POLLIN, 0};
    int polled = ::poll(&ready, 1, milliseconds);
    if (polled < 0 && errno == EINTR) continue;
    if (polled == 0) return false;  // nothing yet
    if (polled < 0) return true;
    char buffer[64];
    ssize_t got = ::read(output_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return true;  // it ended
    // Text may come in pieces and stays here between calls: "soft" from one Poll is completed by
    // "ware\n" in a later one.
    answer_.append(buffer, static_cast<size_t>(got));
  }
  return true;
}

std::optional<GlVerdict> GlProbe::Finish() {
  Stop();
  // Without a newline, find gives npos and the whole text is parsed, so a probe that ended after a
  // bare "none" still counts.
  return ParseGlVerdict(answer_.substr(0, answer_.find('\n')));
}

std::optional<GlVerdict> GlProbe::Wait(double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (output_ >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || Read(static_cast<int>(left.count()))) break;
  }
  return Finish();
}

// Gives the answer once: a later call finds output_ closed and returns nothing. finished() tells a
// probe still running from one that ended without a usable answer.
std::optional<GlVerdict> GlProbe::Poll() {
  if (output_ < 0 || !Read(0)) return std::nullopt;
  return Finish();
}

void GlProbe::Stop() {
  if (output_ >= 0) ::close(output_);
  output_ = -1;
  // The test matters: kill with -1 would signal every process this one may signal. Killing first
  // keeps the blocking waitpid short, and waitpid leaves no zombie behind.
  if (pid_ > 0) {
    // It has answered (or will never): whatever it still does is of no use.
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  pid_ = -1;
}

#else

// Start is the only way to get a GlProbe from outside the class, so on Android none exists and the
// members below merely satisfy the linker.
std::optional<GlProbe> GlProbe::Start(const fs::path&) {
  return std::nullopt;
}
fs::path GlProbe::BesideThisProgram() {
  return {};
}
bool GlProbe::Startable(const fs::path&) {
  return false;
}
std::optional<GlVerdict> GlProbe::Wait(double) {
  return std::nullopt;
}
std::optional<GlVerdict> GlProbe::Poll() {
  return std::nullopt;
}
void GlProbe::Stop() {}

#endif

GlProbe::GlProbe(GlProbe&& other) noexcept
    : pid_(other.pid_), output_(other.output_), answer_(std::move(other.answer_)) {
  // The source gives up both, or its destructor would kill the probe that now belongs here.
  other.pid_ = -1;
  other.output_ = -1;
}

GlProbe& GlProbe::operator=(GlProbe&& other) noexcept {
  if (this != &other) {
    // Ends the probe held until now, so the swaps hand `other` only -1 and the old text.
    Stop();
    std::swap(pid_, other.pid_);
    std::swap(output_, other.output_);
    std::swap(answer_, other.answer_);
  }
  return *this;
}

GlProbe::~GlProbe() {
  Stop();
}

}  // namespace platform::video
