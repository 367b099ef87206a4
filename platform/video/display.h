#pragma once
// Where the interface is drawn: a desktop (or Android) window, or an offscreen surface for
// headless runs, through SDL's renderer. Game code never sees which.
//
// A window is 540 x 960 (portrait) unless asked otherwise, resizable (the layout follows) and
// aware of high-density screens: the interface is laid out and drawn in real pixels. The
// renderer is hardware-accelerated with vsync where a graphics device is, and SDL's software
// renderer otherwise. On the desktop, whether OpenGL runs in software here is asked of
// fenzo-gl-probe in a process of its own and the answer kept in the preference folder
// ("gl-verdict", for the driver it was found for; gl_verdict.h), so that a machine without a
// graphics device never loads OpenGL into the game. The first start does not wait for that
// answer: it draws in software at once, asks once its first frame is shown, and moves the
// window to the graphics device when the probe finds one.
//
// A frame is drawn only when it would differ from the last one drawn: a still screen draws
// nothing and costs next to nothing.

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/text_label.h"

namespace platform::video {

enum class Backend { Window, Offscreen };
enum class RendererChoice { Automatic, Hardware, Software };

struct DisplayOptions {
  Backend backend = Backend::Window;
  // A window's size in screen points; an offscreen surface's in pixels.
  glm::ivec2 size{540, 960};
  // Offscreen always draws in software. The environment variable FENZO_RENDERER=software or
  // =hardware forces either for a window (hardware: OpenGL even where it runs in software).
  RendererChoice renderer = RendererChoice::Automatic;
  bool vsync = true;
  std::string title = "Fenzo";
  // Where large picture rasters are kept for the next start; empty: nowhere.
  std::filesystem::path rasterCacheFolder{};
  // The scene the first frame shows (its asset name, "scenes/....json"): with nothing kept from
  // an earlier start of this size, its screen-filling pictures are made while the window opens.
  std::string firstScene{};
  // How many threads may share rasterising a large picture; 0: as many as the processor has.
  int rasterThreads = 0;
  // The program asked whether OpenGL runs in software here; empty: fenzo-gl-probe beside this
  // program.
  std::filesystem::path glProbeProgram{};
};

// What became of a label's text the last time it was drawn.
struct TextStats {
  glm::ivec2 rasterPixels{0};  // the raster's size
  int fontPixels = 0;          // the size used, after any shrinking
  bool truncated = false;      // cut with an ellipsis
  int rasterisations = 0;      // how often this label's text was rasterised
};

// Why no window can open here, known before trying: a Linux desktop that names neither an X11
// nor a Wayland display (where SDL would fall back to a driver that shows nothing). Nothing
// when a window may open, or when SDL_VIDEODRIVER chooses the driver.
std::optional<std::string> WhyNoWindow();

class Display {
 public:
  // Opens the window or surface; nullptr (with a log line) when it cannot.
  static std::unique_ptr<Display> Open(const DisplayOptions& options);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  glm::ivec2 pixelSize() const;
  float density() const;
  bool software() const;
  // Whether a probe is still being asked which renderer to use (drawing in software meanwhile).
  bool choosingRenderer() const;
  bool vsync() const;
  std::string rendererName() const;

  // Takes the window's events: pointer and back key become input, a resize updates the screen,
  // closing the window asks the engine to quit.
  void PollEvents(Engine& engine);
  // Draws the canvases when anything changed since the last frame drawn; true if it drew.
  bool Draw(const Engine& engine);
  // Frames actually drawn (and presented) since the display opened.
  int64_t framesDrawn() const;
  // Textured quads in the last frame drawn (pictures, text and plain colour alike).
  size_t lastFrameQuads() const;
  // Pixels the last frame drawn asked SDL to copy (opaque pictures and fills, the clear) and to
  // blend; what a frame costs the software renderer follows them.
  uint64_t lastFrameCopiedPixels() const;
  uint64_t lastFrameBlendedPixels() const;
  // Saves the last frame drawn as a PNG file; false (logged) on failure.
  bool SaveFrame(const std::string& path);
  // The last frame drawn as 0xAARRGGBB pixels, row by row from the top; empty on failure.
  std::vector<uint32_t> ReadFrame();
  // Saves 0xAARRGGBB pixels (row by row from the top, `size.x` a row) as a PNG file, such as a
  // frame read back and changed; false (logged) on failure.
  static bool SavePixels(const std::string& path, const std::vector<uint32_t>& pixels,
                         glm::ivec2 size);
  // Resizes a window (or the offscreen surface) to this size in points.
  void Resize(glm::ivec2 size);
  // Waits up to `seconds` for input (infinity: until input or a wake); used to pace frames
  // that present nothing.
  void WaitForInput(double seconds);
  // Ends a WaitForInput early; safe from any thread.
  void WakeFromAnyThread();

  std::optional<TextStats> TextStatsOf(const ui::TextLabel& label) const;
  // Picture rasters made since the display opened, and held now.
  int64_t spriteRasterisations() const;
  // Picture rasters read back from the raster cache folder instead.
  int64_t spriteFileLoads() const;
  // Of the rasters made or read while the window opened: those the first frame took, and
  // those it had no use for.
  int64_t spritesTakenAhead() const;
  int64_t spritesUnusedAhead() const;
  size_t spriteRasterBytes() const;
  // Vector clip frames rendered since the display opened.
  int64_t clipRenders() const;

 private:
  struct Impl;
  explicit Display(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::video
