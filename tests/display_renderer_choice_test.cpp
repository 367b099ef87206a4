// A window whose renderer is not known yet draws its first frame in software at once while
// fenzo-gl-probe is asked; the answer, looked for between frames, is kept for the next start,
// and "hardware" moves the window to the graphics device. SDL's offscreen driver stands in for
// the display (its OpenGL runs on the machine's software OpenGL, which a stand-in probe calls
// hardware), a shell script for the probe.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/video/display.h"
#include "platform/video/gl_verdict.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

namespace fs = std::filesystem;
namespace video = platform::video;
using test_support::ScopedEnv;

struct Case {
  const char* probe;  // what the stand-in says once let go
  bool software;      // the renderer drawn with afterwards
  std::optional<video::GlVerdict> kept;
};

// The stand-in answers only once the test lets it (the gate file exists).
fs::path GatedProbe(const test_support::ScratchDir& dir, const std::string& answer) {
  const fs::path probe = dir / "probe";
  std::ofstream(probe) << "#!/bin/sh\nwhile [ ! -e '" << (dir / "go").string()
                       << "' ]; do sleep 0.01; done\n"
                       << answer << "\n";
  chmod(probe.c_str(), 0755);
  return probe;
}

std::optional<video::GlVerdict> KeptVerdict(const test_support::ScratchDir& dir) {
  const fs::path kept = dir / "data" / "FenzoStudio" / "Fenzo" / "gl-verdict";
  return video::ReadGlVerdict(kept, video::GlDriverKey(video::GlDriverIdentity()));
}

TEST(DisplayRendererChoice, FirstFrameDoesNotWaitForTheProbe) {
  const Case cases[] = {
      {"echo hardware", false, video::GlVerdict::Hardware},
      {"echo software", true, video::GlVerdict::Software},
      {"echo none", true, video::GlVerdict::None},
      {"exit 3", true, std::nullopt},  // no answer: asked again next time
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.probe);
#if defined(__SANITIZE_ADDRESS__)
    // The machine's OpenGL driver keeps its own allocations past its unloading; not the game's.
    __lsan::ScopedDisabler driverAllocations;
#endif
    test_support::ScratchDir dir;
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    ScopedEnv data("XDG_DATA_HOME", (dir / "data").string());
    ScopedEnv renderer("FENZO_RENDERER", "");
    const fs::path probe = GatedProbe(dir, c.probe);

    auto display = video::Display::Open(
        {.backend = video::Backend::Window, .size = {64, 64}, .glProbeProgram = probe});
    ASSERT_TRUE(display);
    platform::Engine engine;
    EXPECT_TRUE(display->software());
    EXPECT_TRUE(display->choosingRenderer());
    EXPECT_TRUE(display->Draw(engine));
    EXPECT_TRUE(display->choosingRenderer());

    std::ofstream(dir / "go") << "";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (display->choosingRenderer() && std::chrono::steady_clock::now() < deadline) {
      display->WaitForInput(0.01);
      display->Draw(engine);
    }
    ASSERT_FALSE(display->choosingRenderer());
    EXPECT_EQ(display->software(), c.software);
    EXPECT_EQ(display->rendererName(), c.software ? "software" : "opengl");
    EXPECT_EQ(display->pixelSize(), glm::ivec2(64, 64));
    EXPECT_EQ(display->ReadFrame().size(), 64u * 64u);  // the new renderer draws
    EXPECT_EQ(KeptVerdict(dir), c.kept);
  }
}

TEST(DisplayRendererChoice, RunEndingBeforeTheAnswerStillKeepsIt) {
  test_support::ScratchDir dir;
  ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  ScopedEnv data("XDG_DATA_HOME", (dir / "data").string());
  ScopedEnv renderer("FENZO_RENDERER", "");
  auto display = video::Display::Open({.backend = video::Backend::Window,
                                       .size = {64, 64},
                                       .glProbeProgram = GatedProbe(dir, "echo software")});
  ASSERT_TRUE(display);
  platform::Engine engine;
  EXPECT_TRUE(display->Draw(engine));
  EXPECT_TRUE(display->choosingRenderer());
  std::ofstream(dir / "go") << "";
  display.reset();
  EXPECT_EQ(KeptVerdict(dir), video::GlVerdict::Software);
}

}  // namespace
