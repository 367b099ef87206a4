// Whether OpenGL is worth using here: the verdict kept between starts is read back only for the
// driver it was found for, and the probe's answer is taken from a process of its own.

#include "platform/video/gl_verdict.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::video::GlDriverIdentity;
using platform::video::GlDriverKey;
using platform::video::GlProbe;
using platform::video::GlVerdict;
using platform::video::ReadGlVerdict;
using platform::video::WriteGlVerdict;

TEST(GlVerdictTest, KeptVerdictIsReadBackForItsKeyOnly) {
  test_support::ScratchDir dir;
  const fs::path file = dir / "prefs" / "gl-verdict";
  EXPECT_EQ(ReadGlVerdict(file, 42), std::nullopt);  // never asked
  for (GlVerdict verdict : {GlVerdict::Hardware, GlVerdict::Software, GlVerdict::None}) {
    WriteGlVerdict(file, 42, verdict);
    EXPECT_EQ(ReadGlVerdict(file, 42), verdict);
    EXPECT_EQ(ReadGlVerdict(file, 43), std::nullopt);  // another driver: ask again
  }
  EXPECT_FALSE(fs::exists(dir / "prefs" / "gl-verdict.new"));
}

TEST(GlVerdictTest, DamagedOrForeignFilesAreNoVerdict) {
  test_support::ScratchDir dir;
  const fs::path file = dir / "gl-verdict";
  WriteGlVerdict(file, 0xabc, GlVerdict::Software);
  std::string written;
  {
    std::ifstream in(file);
    written.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string contents[] = {
      "", written.substr(0, written.size() / 2),  // cut short
      "fenzo gl verdict 0\nabc\nsoftware\n",      // an older format
      "fenzo gl verdict 1\nabc\nmaybe\n",         // no such verdict
  };
  for (const std::string& text : contents) {
    std::ofstream(file, std::ios::trunc) << text;
    EXPECT_EQ(ReadGlVerdict(file, 0xabc), std::nullopt) << text;
  }
}

TEST(GlVerdictTest, KeyFollowsWhatSteersTheDriver) {
  const uint64_t before = GlDriverKey(GlDriverIdentity());
  EXPECT_EQ(GlDriverKey(GlDriverIdentity()), before);  // stable while nothing changes
  const char* old = getenv("LIBGL_ALWAYS_SOFTWARE");
  const std::string kept = old ? old : "";
  setenv("LIBGL_ALWAYS_SOFTWARE", kept == "1" ? "0" : "1", 1);
  EXPECT_NE(GlDriverKey(GlDriverIdentity()), before);
  if (old) {
    setenv("LIBGL_ALWAYS_SOFTWARE", kept.c_str(), 1);
  } else {
    unsetenv("LIBGL_ALWAYS_SOFTWARE");
  }
  EXPECT_EQ(GlDriverKey(GlDriverIdentity()), before);
}

// A stand-in for the probe program: a shell script.
fs::path Script(const test_support::ScratchDir& dir, const std::string& body) {
  const fs::path path = dir / "probe";
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  chmod(path.c_str(), 0755);
  return path;
}

TEST(GlVerdictTest, ProbeAnswerIsRead) {
  test_support::ScratchDir dir;
  struct Case {
    std::string body;
    std::optional<GlVerdict> expected;
  };
  const Case cases[] = {
      {"echo software", GlVerdict::Software},
      {"echo hardware", GlVerdict::Hardware},
      {"echo none", GlVerdict::None},
      {"echo garbled", std::nullopt},
      {"exit 3", std::nullopt},  // died without a word
      {"echo oops >&2; exit 1", std::nullopt},
  };
  for (const Case& c : cases) {
    auto probe = GlProbe::Start(Script(dir, c.body));
    ASSERT_TRUE(probe) << c.body;
    EXPECT_EQ(probe->Wait(30.0), c.expected) << c.body;
  }
}

TEST(GlVerdictTest, SilentProbeIsStoppedAtItsDeadline) {
  test_support::ScratchDir dir;
  auto probe = GlProbe::Start(Script(dir, "exec sleep 600"));
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->Poll(), std::nullopt);  // looked at without waiting: still asked
  EXPECT_FALSE(probe->finished());
  EXPECT_EQ(probe->Wait(0.0), std::nullopt);  // no time left: stopped, not waited for
  EXPECT_TRUE(probe->finished());
}

TEST(GlVerdictTest, MissingProbeCannotStart) {
  test_support::ScratchDir dir;
  EXPECT_FALSE(GlProbe::Start(dir / "absent"));
  EXPECT_FALSE(GlProbe::Start({}));
}

}  // namespace
