#include "platform/video/display.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/app_presence.h"
#include "platform/log.h"
#include "platform/storage.h"
#include "platform/ui/screen.h"
#include "platform/video/clip_cache.h"
#include "platform/video/draw_list.h"
#include "platform/video/font_cache.h"
#include "platform/video/font_library.h"
#include "platform/video/gl_kind.h"
#include "platform/video/gl_verdict.h"
#include "platform/video/image_library.h"
#include "platform/video/large_blocks.h"
#include "platform/video/quit_signal_wake.h"
#include "platform/video/raster_prefetch.h"
#include "platform/video/sdl_input.h"
#include "platform/video/sprite_cache.h"
#include "platform/video/text_cache.h"
#include "platform/video/unlocked_x11_reads.h"

namespace platform::video {
namespace {

// Enough for the rasters of a few screen sizes; the table alone is 8 MB at 1080 x 1920.
constexpr uint64_t kRasterFilesBudgetBytes = 48u << 20;
// Half a second at one size before the rasters made for it are written: 30 frames, or half a
// second of real time when a still screen sleeps between far fewer frames.
constexpr int kFramesToSettleSize = 30;
constexpr int64_t kNanosToSettleSize = 500'000'000;

// FENZO_RENDERER=software or =hardware forces that renderer for a window; hardware then means
// OpenGL even where it runs in software.
RendererChoice ChoiceOf(const DisplayOptions& options) {
  if (options.backend == Backend::Offscreen) return RendererChoice::Software;
  const char* choice = std::getenv("FENZO_RENDERER");
  if (choice && std::string_view(choice) == "software") return RendererChoice::Software;
  if (choice && std::string_view(choice) == "hardware") return RendererChoice::Hardware;
  return options.renderer;
}

// Whether OpenGL is worth it here: known from an earlier start, or being asked of the probe
// program in a process of its own, which answers while the video and text start here.
struct GlQuestion {
  std::filesystem::path verdictFile;
  uint64_t key = 0;
  std::optional<GlVerdict> known;
  // The probe to ask once the first frame is shown (it would slow that frame down: the display
  // server serves it too), then the probe being asked.
  std::filesystem::path probeProgram;
  std::optional<GlProbe> probe;
  uint64_t probeStartTicks = 0;
  std::string source;  // where the answer came from, for the log

  bool asking() const { return probe || !probeProgram.empty(); }
};

// The probe needs about a tenth of a second; a slow driver's first start may take far longer.
// Meanwhile the window draws in software, looking for the answer every frame and at least this
// often while the screen is still.
constexpr double kProbeSeconds = 10.0;
constexpr double kProbeLookSeconds = 0.05;

// A wait this long or longer lasts until input or a wake.
constexpr double kLongestTimedWaitSeconds = 86400.0;

GlQuestion AskAboutGl(const DisplayOptions& options) {
  GlQuestion question;
#if !defined(__ANDROID__)
  const std::filesystem::path folder = PreferenceFolder();
  question.key = GlDriverKey(GlDriverIdentity());
  if (!folder.empty()) {
    question.verdictFile = folder / "gl-verdict";
    question.known = ReadGlVerdict(question.verdictFile, question.key);
  }
  if (question.known) {
    question.source = "known from an earlier start";
  } else {
    std::filesystem::path program =
        options.glProbeProgram.empty() ? GlProbe::BesideThisProgram() : options.glProbeProgram;
    if (GlProbe::Startable(program)) question.probeProgram = std::move(program);
    question.source = "asked of fenzo-gl-probe";
  }
#else
  (void)options;
#endif
  return question;
}

bool SavePng(SDL_Surface* surface, const std::string& path) {
  const ImageLibrary* images = LoadImages();
  return images && images->SavePNG(surface, path.c_str()) == 0;
}

void LogSoftwareVerdict(const GlQuestion& gl) {
  log::Write("No hardware renderer, drawing in software: " +
             std::string(*gl.known == GlVerdict::Software ? "OpenGL runs in software here"
                                                          : "no OpenGL renderer here") +
             " (" + gl.source + ")");
}

}  // namespace

struct Display::Impl {
  Impl() = default;
  ~Impl() {
    // It reads through rasterFiles, and what it made (fonts) goes before the font library.
    if (prefetch.valid()) prefetch.get();
    // Whatever waits to be written is of the screen's last size: the size the next start will
    // most likely have.
    if (sprites) sprites->SaveUnsaved();
    WriteFirstFrameList();
    // Textures before their renderer, fonts before the font library, the window last.
    DropTextures();
    fonts.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    KeepLateGlAnswer();
  }

  bool CreateRenderer(const DisplayOptions& options);
  void FinishRenderer();
  bool MakeTextures();
  void DropTextures();
  void StartGlProbe();
  void LookAtGlProbe();
  void KeepLateGlAnswer();
  void SwitchToHardware();
  void UpdateSize();
  void Render(const std::vector<DrawItem>& items);
  void TakePrefetch();
  void NoteFirstFrame();
  void WriteFirstFrameList();

  bool videoStarted = false;
  bool offscreen = false;
  bool software = false;
  bool vsync = false;
  bool vsyncAsked = false;
  int rasterThreads = 0;
  GlQuestion gl;  // a probe's answer is looked for while drawing in software
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<FontCache> fonts;
  std::unique_ptr<RasterFileCache> rasterFiles;
  std::unique_ptr<SpriteCache> sprites;
  std::unique_ptr<TextCache> texts;
  std::unique_ptr<ClipCache> clips;
  // The last start's first-frame rasters, being read while the window opens; the list read,
  // and the one this start's first frame makes when it differs (written with the rasters).
  glm::ivec2 askedSize{0};
  std::future<FirstFramePrefetch> prefetch;
  // Held while the read-ahead runs: its pixels then leave the mapping lock to the window's opening.
  std::optional<large_blocks::LazyPages> lazyPagesWhileReadingAhead;
  std::future<void> imagesAhead;  // the picture library, loading meanwhile
  std::future<void> fontsAhead;   // the font library, loading meanwhile
  FirstFrameRasters firstFrameRead;
  std::optional<FirstFrameRasters> firstFrameToWrite;
  FirstFrameTexts firstTextsRead;
  std::optional<FirstFrameTexts> firstTextsToWrite;
  CachedTexture white;
  glm::ivec2 pixels{0};
  glm::vec2 pointsToPixels{1.0f};
  float density = 1.0f;
  std::vector<DrawItem> drawn;  // the last frame drawn
  std::vector<DrawItem> building;
  DrawnSizes lastSizes;
  DrawnSizes sizes;
  bool mustDraw = true;
  int64_t framesDrawn = 0;
  int64_t frame = 0;
  int framesAtThisSize = 0;
  int64_t atThisSizeSince = -1;  // the real time of the first frame drawn at this size
  FramePixels paintedPixels;     // by the last frame drawn
  // Waking a wait for input from another thread: offscreen, where SDL has no input to wait
  // for, the wait is on this; a window's is on SDL's own queue.
  std::mutex wakeMutex;
  std::condition_variable wakeSignal;
  bool woken = false;
};

bool Display::Impl::CreateRenderer(const DisplayOptions& options) {
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  auto createWindow = [&] {
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.size.x, options.size.y, flags);
    return window != nullptr;
  };
  const RendererChoice choice = ChoiceOf(options);
  software = choice == RendererChoice::Software;
  if (!software && choice == RendererChoice::Automatic) {
    // The first frame does not wait for the probe: it is drawn in software, and the window
    // moves to the graphics device if the probe finds one (LookAtGlProbe).
    if (gl.asking()) software = true;
    if (gl.known && *gl.known != GlVerdict::Hardware) {
      LogSoftwareVerdict(gl);
      software = true;
    }
  }
  if (!software) {
    if (!createWindow()) return false;
    Uint32 rendererFlags =
        SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer = SDL_CreateRenderer(window, -1, rendererFlags);
    if (!renderer && choice == RendererChoice::Hardware) return false;
    std::string why = renderer ? "" : SDL_GetError();
    if (renderer && choice != RendererChoice::Hardware && IsSoftwareOpenGl(renderer)) {
      why = "OpenGL runs in software here";
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
    }
    // Found here (no probe beside the program, or a stale verdict): the next start knows.
    if (choice == RendererChoice::Automatic && !gl.verdictFile.empty()) {
      GlVerdict found = renderer ? GlVerdict::Hardware : GlVerdict::Software;
      if (gl.known != found) WriteGlVerdict(gl.verdictFile, gl.key, found);
    }
    if (!renderer) {
      log::Write("No hardware renderer, drawing in software: " + why);
      SDL_DestroyWindow(window);
      window = nullptr;
      software = true;
    }
  }
  if (software) {
    // Without this SDL presents the software renderer's frames through OpenGL, which on a
    // machine without a graphics device is itself software: far more memory and processor.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!createWindow()) return false;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) return false;
  }
  FinishRenderer();
  return true;
}

void Display::Impl::FinishRenderer() {
  SDL_RendererInfo info;
  // SDL's software renderer reports vsync but presents at once.
  vsync = !software && SDL_GetRendererInfo(renderer, &info) == 0 &&
          (info.flags & SDL_RENDERER_PRESENTVSYNC);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

// Every texture belongs to its renderer: the caches and the white quad are made with it.
bool Display::Impl::MakeTextures() {
  sprites = std::make_unique<SpriteCache>(renderer, SpriteBudgetFor(pixels), rasterFiles.get(),
                                          rasterThreads);
  texts = std::make_unique<TextCache>(renderer, *fonts);
  clips = std::make_unique<ClipCache>(renderer);
  white.texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (!white.texture) {
    log::Write(std::string("No texture: ") + SDL_GetError());
    return false;
  }
  Uint32 whitePixel = 0xFFFFFFFFu;
  SDL_UpdateTexture(white.texture, nullptr, &whitePixel, 4);
  SDL_SetTextureBlendMode(white.texture, SDL_BLENDMODE_BLEND);
  white.serial = NextTextureSerial();
  white.size = {1, 1};
  white.opaque = true;
  return true;
}

void Display::Impl::DropTextures() {
  texts.reset();
  clips.reset();
  sprites.reset();
  if (white.texture) SDL_DestroyTexture(white.texture);
  white = {};
  // The lists name the textures just destroyed.
  drawn.clear();
  building.clear();
  lastSizes.clear();
  sizes.clear();
}

void Display::Impl::StartGlProbe() {
  gl.probe = GlProbe::Start(gl.probeProgram);
  gl.probeProgram.clear();
  gl.probeStartTicks = SDL_GetTicks64();
  if (!gl.probe)
    log::Write("No hardware renderer, drawing in software: fenzo-gl-probe did not start");
}

void Display::Impl::LookAtGlProbe() {
  std::optional<GlVerdict> answer = gl.probe->Poll();
  if (!gl.probe->finished()) {
    if (SDL_GetTicks64() - gl.probeStartTicks < static_cast<uint64_t>(kProbeSeconds * 1000)) {
      return;
    }
    gl.probe.reset();  // stopped: the next start asks again
    log::Write("No hardware renderer, drawing in software: fenzo-gl-probe gave no answer in time");
    return;
  }
  gl.probe.reset();
  gl.known = answer;
  if (!answer) {
    log::Write("No hardware renderer, drawing in software: fenzo-gl-probe gave no answer");
    return;
  }
  if (!gl.verdictFile.empty()) WriteGlVerdict(gl.verdictFile, gl.key, *answer);
  if (*answer == GlVerdict::Hardware) {
    SwitchToHardware();
  } else {
    LogSoftwareVerdict(gl);
  }
}

// A run that ends before the probe answered (closed at once, or a start-up benchmark) still
// waits for the answer, with the window gone, so that the next start knows it.
void Display::Impl::KeepLateGlAnswer() {
  if (!gl.probe || gl.verdictFile.empty()) return;
  const double spent = static_cast<double>(SDL_GetTicks64() - gl.probeStartTicks) / 1000.0;
  std::optional<GlVerdict> answer = gl.probe->Wait(std::max(kProbeSeconds - spent, 0.0));
  gl.probe.reset();
  if (answer) WriteGlVerdict(gl.verdictFile, gl.key, *answer);
}

// The window was drawn in software while the probe looked; it found a graphics device. SDL
// makes the window again for OpenGL when the renderer asks for it.
void Display::Impl::SwitchToHardware() {
  DropTextures();
  SDL_DestroyRenderer(renderer);
  renderer = SDL_CreateRenderer(
      window, -1, SDL_RENDERER_ACCELERATED | (vsyncAsked ? SDL_RENDERER_PRESENTVSYNC : 0));
  software = renderer == nullptr;
  if (!renderer) {
    log::Write(std::string("No hardware renderer, drawing in software: ") + SDL_GetError());
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer || !MakeTextures()) {
    log::Write(std::string("No renderer: ") + SDL_GetError());
    return;
  }
  FinishRenderer();
  UpdateSize();
  mustDraw = true;
  if (!software) {
    log::Write(std::string("Display: hardware renderer") + (vsync ? " with vsync" : "") +
               " (fenzo-gl-probe found a graphics device)");
  }
}

void Display::Impl::UpdateSize() {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  int pointsW = 0;
  int pointsH = 0;
  SDL_GetWindowSize(window, &pointsW, &pointsH);
  glm::ivec2 newPixels{std::max(w, 1), std::max(h, 1)};
  pointsToPixels = {
      pointsW > 0 ? static_cast<float>(newPixels.x) / static_cast<float>(pointsW) : 1.0f,
      pointsH > 0 ? static_cast<float>(newPixels.y) / static_cast<float>(pointsH) : 1.0f};
#ifdef __ANDROID__
  float dpi = 0.0f;
  density = SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0 ? dpi / 160.0f : 1.0f;
#else
  density = pointsToPixels.y;
#endif
  if (newPixels != pixels) {
    mustDraw = true;
    framesAtThisSize = 0;
    atThisSizeSince = -1;
    if (sprites) {
      sprites->ForgetUnsaved();
      sprites->SetBudget(SpriteBudgetFor(newPixels));
    }
  }
  pixels = newPixels;
  screen::Set({pixels, density});
}

void Display::Impl::Render(const std::vector<DrawItem>& items) {
  // An opaque picture over the whole screen (a background) leaves nothing to clear.
  bool covered = false;
  if (!items.empty() && !items.front().blend) {
    const SDL_FRect& d = items.front().destination;
    covered = d.x <= 0 && d.y <= 0 && d.x + d.w >= static_cast<float>(pixels.x) &&
              d.y + d.h >= static_cast<float>(pixels.y);
  }
  if (!covered) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  RenderDrawList(renderer, items);
  // Counted from the list, not in the drawing loop: a few additions per quad.
  paintedPixels = PixelsOf(items, pixels);
  if (!covered) {
    paintedPixels.copied += static_cast<uint64_t>(pixels.x) * static_cast<uint64_t>(pixels.y);
  }
}

void Display::Impl::TakePrefetch() {
  if (!prefetch.valid()) return;
  FirstFramePrefetch read = prefetch.get();
  lazyPagesWhileReadingAhead.reset();
  firstFrameRead = std::move(read.list);
  sprites->OfferPrefetched(std::move(read.rasters));
  firstTextsRead = std::move(read.textList);
  texts->OfferAhead(std::move(read.texts));
}

void Display::Impl::NoteFirstFrame() {
  sprites->DropPrefetched();  // what the first frame did not take, no frame will
  FirstFrameRasters list{askedSize.x, askedSize.y, sprites->TakeKeptMade()};
  if (rasterFiles && list != firstFrameRead) firstFrameToWrite = std::move(list);
  texts->DropAhead();
  FirstFrameTexts textList{askedSize.x, askedSize.y, texts->TakeRendered()};
  if (rasterFiles && textList != firstTextsRead) firstTextsToWrite = std::move(textList);
}

void Display::Impl::WriteFirstFrameList() {
  if (firstFrameToWrite && rasterFiles) rasterFiles->WriteFirstFrame(*firstFrameToWrite);
  firstFrameToWrite.reset();
  if (firstTextsToWrite && rasterFiles)
    WriteFirstFrameTexts(rasterFiles->folder(), *firstTextsToWrite);
  firstTextsToWrite.reset();
}

std::optional<std::string> WhyNoWindow() {
#if defined(__linux__) && !defined(__ANDROID__)
  auto named = [](const char* variable) {
    const char* value = SDL_getenv(variable);
    return value && *value;
  };
  if (!named("SDL_VIDEODRIVER") && !named("DISPLAY") && !named("WAYLAND_DISPLAY")) {
    return "there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  }
#endif
  return std::nullopt;
}

std::unique_ptr<Display> Display::Open(const DisplayOptions& options) {
  auto impl = std::make_unique<Impl>();
  if (ChoiceOf(options) == RendererChoice::Automatic) impl->gl = AskAboutGl(options);
  impl->vsyncAsked = options.vsync;
  impl->rasterThreads = options.rasterThreads;
  impl->offscreen = options.backend == Backend::Offscreen;
  if (options.backend == Backend::Offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Fingers arrive as touches only, the mouse as the mouse only; Android's back button as a key.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // An input method's composition arrives whole, however long (else cut at 32 bytes).
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  impl->askedSize = options.size;
  if (!options.rasterCacheFolder.empty()) {
    impl->rasterFiles =
        std::make_unique<RasterFileCache>(options.rasterCacheFolder, kRasterFilesBudgetBytes);
    // Nothing here needs the display: read (or made) while the display server answers. A
    // guess is made in the layout most screens have; a renderer wanting another leaves it unused.
    FirstFrameGuess guess{options.firstScene, SDL_PIXELFORMAT_ARGB8888, options.rasterThreads,
                          true};
    impl->lazyPagesWhileReadingAhead.emplace();
    impl->prefetch =
        PrefetchFirstFrameOnAThread(*impl->rasterFiles, options.size, std::move(guess));
    if (!impl->prefetch.valid()) impl->lazyPagesWhileReadingAhead.reset();
  }
  const bool videoStarted = [] {
    FilesReadUnlocked compose;
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }();
  if (!videoStarted) {
    log::Write(std::string("No display: ") + SDL_GetError());
    return nullptr;
  }
  impl->videoStarted = true;
  // The first frame's pictures and texts need them; they load while the window is made. Not
  // sooner: a library loading on another thread slows SDL's video start by more than the load
  // saves (about 4 ms here). The first frame's read-ahead loads the fonts itself when it lays
  // texts out ahead.
  impl->imagesAhead = LoadImagesAhead();
  impl->fontsAhead = LoadFontsAhead();
  // Without a reachable display SDL falls back to drivers that draw where nobody sees.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string videoDriver = driver ? driver : "";
  if (options.backend == Backend::Window &&
      (videoDriver == "offscreen" || videoDriver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    log::Write("No display: only SDL's " + videoDriver + " video driver started");
    return nullptr;
  }
  // Desktop SDL starts with text entry on; here a text field turns it on with its focus.
  input::StopTextInput();
  if (!impl->CreateRenderer(options)) {
    log::Write(std::string("No window: ") + SDL_GetError());
    return nullptr;
  }
  if (!LoadFonts()) {
    log::Write(std::string("No text drawing: ") + SDL_GetError());
    return nullptr;
  }
  impl->fonts = std::make_unique<FontCache>();
  impl->pixels = options.size;  // the budget's first guess; UpdateSize knows
  if (!impl->MakeTextures()) return nullptr;
  impl->UpdateSize();
  log::Write("Display (" + videoDriver + "): " + std::to_string(impl->pixels.x) + "x" +
             std::to_string(impl->pixels.y) + " pixels, " +
             (impl->software ? "software" : "hardware") + " renderer" +
             (impl->vsync ? " with vsync" : ""));
  return std::unique_ptr<Display>(new Display(std::move(impl)));
}

Display::Display(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
  // A window waiting for input would otherwise hear Ctrl+C only when its wait ends.
  WakeOnQuitSignals(this, [this] { WakeFromAnyThread(); });
}

Display::~Display() {
  StopWakingOnQuitSignals(this);
}

glm::ivec2 Display::pixelSize() const {
  return impl_->pixels;
}
float Display::density() const {
  return impl_->density;
}
bool Display::software() const {
  return impl_->software;
}
bool Display::choosingRenderer() const {
  return impl_->gl.asking();
}
bool Display::vsync() const {
  return impl_->vsync;
}
std::string Display::rendererName() const {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(impl_->renderer, &info) == 0 ? info.name : "";
}
int64_t Display::framesDrawn() const {
  return impl_->framesDrawn;
}
int64_t Display::spriteRasterisations() const {
  return impl_->sprites->rasterisations();
}

int64_t Display::spriteFileLoads() const {
  return impl_->sprites->fileLoads();
}
int64_t Display::spritesTakenAhead() const {
  return impl_->sprites->takenAhead();
}
int64_t Display::spritesUnusedAhead() const {
  return impl_->sprites->unusedAhead();
}
int64_t Display::clipRenders() const {
  return impl_->clips->renders();
}
size_t Display::spriteRasterBytes() const {
  return impl_->sprites->bytes();
}

void Display::PollEvents(Engine& engine) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        engine.Quit();
        break;
      case SDL_WINDOWEVENT:
        // What follows the window's size or focus must not sleep through its change.
        engine.NoteActivity();
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) impl_->UpdateSize();
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED) impl_->mustDraw = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) presence::NoteAway(false);
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) presence::NoteAway(true);
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
            event.window.event == SDL_WINDOWEVENT_RESTORED) {
          presence::NoteBack();
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        presence::NoteAway(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        presence::NoteBack();
        break;
      case SDL_RENDER_TARGETS_RESET:
        impl_->mustDraw = true;
        break;
      case SDL_RENDER_DEVICE_RESET:
        // Every texture is gone with the device; rasters are made again as they are drawn.
        impl_->sprites->Clear();
        impl_->texts->Clear();
        impl_->clips->Clear();
        impl_->drawn.clear();
        impl_->mustDraw = true;
        break;
      default:
        if (auto translated = TranslateInput(event, impl_->pixels, impl_->pointsToPixels)) {
          input::Inject(*translated);
        }
        if (event.type == SDL_TEXTEDITING_EXT) SDL_free(event.editExt.text);
        break;
    }
  }
}

bool Display::Draw(const Engine& engine) {
  Impl& d = *impl_;
  if (d.gl.probe) d.LookAtGlProbe();
  if (!d.renderer) return false;
  ++d.frame;
  d.sizes.clear();
  DrawContext context{*d.sprites, *d.texts,    *d.clips, d.white,   d.pixels.y,
                      d.frame,    d.lastSizes, d.sizes,  d.pixels.x};
  // The first frame shows only what shows; the next one, not presented when it is the same,
  // makes what lies hidden (the home screen under the splash).
  context.skipCovered = d.framesDrawn == 0;
  // Taken as late as can be: a guess may still be rasterising while the scene was built.
  if (d.framesDrawn == 0) d.TakePrefetch();
  d.sprites->GatherMisses();
  BuildDrawList(engine, context, d.building);
  if (d.sprites->MakeGathered()) {
    d.sizes.clear();
    BuildDrawList(engine, context, d.building);
  }
  std::swap(d.lastSizes, d.sizes);
  bool changed = d.mustDraw || d.building != d.drawn;
  if (changed) {
    d.Render(d.building);
    SDL_RenderPresent(d.renderer);
    std::swap(d.drawn, d.building);
    d.mustDraw = false;
    ++d.framesDrawn;
    if (d.framesDrawn == 1) d.NoteFirstFrame();
    if (!d.gl.probeProgram.empty()) d.StartGlProbe();
  }
  d.sprites->Trim(d.frame);
  d.texts->Trim(d.frame);
  d.clips->Trim(d.frame);
  // Counted up to the settling point only, so that a game left running never overflows it.
  if (d.framesAtThisSize < kFramesToSettleSize) ++d.framesAtThisSize;
  const int64_t now = engine.Time().realNanos;
  if (d.atThisSizeSince < 0) d.atThisSizeSince = now;
  if (d.framesAtThisSize >= kFramesToSettleSize || now - d.atThisSizeSince >= kNanosToSettleSize) {
    d.sprites->SaveUnsaved();
    d.WriteFirstFrameList();
  }
  return changed;
}

size_t Display::lastFrameQuads() const {
  return impl_->drawn.size();
}

uint64_t Display::lastFrameCopiedPixels() const {
  return impl_->paintedPixels.copied;
}

uint64_t Display::lastFrameBlendedPixels() const {
  return impl_->paintedPixels.blended;
}

bool Display::SaveFrame(const std::string& path) {
  Impl& d = *impl_;
  d.Render(d.drawn);  // the back buffer holds no reliable copy after presenting
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, d.pixels.x, d.pixels.y, 32, SDL_PIXELFORMAT_ARGB8888);
  bool saved = surface &&
               SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels,
                                    surface->pitch) == 0 &&
               SavePng(surface, path);
  if (!saved) log::Write("Frame not saved to " + path + ": " + SDL_GetError());
  if (surface) SDL_FreeSurface(surface);
  return saved;
}

bool Display::SavePixels(const std::string& path, const std::vector<uint32_t>& pixels,
                         glm::ivec2 size) {
  if (size.x <= 0 || size.y <= 0 ||
      pixels.size() != static_cast<size_t>(size.x) * static_cast<size_t>(size.y)) {
    log::Write("Pixels not saved to " + path + ": they do not fill the size given");
    return false;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), size.x, size.y, 32,
                                         size.x * 4, SDL_PIXELFORMAT_ARGB8888);
  bool saved = surface && SavePng(surface, path);
  if (!saved) log::Write("Pixels not saved to " + path + ": " + SDL_GetError());
  if (surface) SDL_FreeSurface(surface);
  return saved;
}

std::vector<uint32_t> Display::ReadFrame() {
  Impl& d = *impl_;
  d.Render(d.drawn);
  std::vector<uint32_t> pixels(static_cast<size_t>(d.pixels.x) * static_cast<size_t>(d.pixels.y));
  if (SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                           d.pixels.x * 4) != 0) {
    log::Write(std::string("Frame not read: ") + SDL_GetError());
    pixels.clear();
  }
  return pixels;
}

void Display::Resize(glm::ivec2 size) {
  SDL_SetWindowSize(impl_->window, size.x, size.y);
  impl_->UpdateSize();
}

void Display::WaitForInput(double seconds) {
  // A probe's answer is not an event: it is looked for between frames.
  if (impl_->gl.asking()) seconds = std::min(seconds, kProbeLookSeconds);
  // SDL takes whole milliseconds in an int, and -1 for no timeout.
  const bool forEver = !(seconds < kLongestTimedWaitSeconds);
  const int ms = forEver ? -1 : static_cast<int>(seconds * 1000.0);
  if (!forEver && ms <= 0) return;
  // A window's video driver sleeps until input or the timeout; the offscreen driver has no
  // input and SDL would wake every millisecond to look, so it sleeps until woken instead.
  if (impl_->offscreen) {
    std::unique_lock lock(impl_->wakeMutex);
    auto woken = [&] { return impl_->woken; };
    if (forEver) {
      impl_->wakeSignal.wait(lock, woken);
    } else {
      impl_->wakeSignal.wait_for(lock, std::chrono::milliseconds(ms), woken);
    }
    impl_->woken = false;
  } else {
    SDL_WaitEventTimeout(nullptr, ms);
  }
}

void Display::WakeFromAnyThread() {
  if (impl_->offscreen) {
    {
      std::lock_guard lock(impl_->wakeMutex);
      impl_->woken = true;
    }
    impl_->wakeSignal.notify_one();
    return;
  }
  // An event of a type nobody listens for: PollEvents drops it.
  static const Uint32 kWakeEvent = SDL_RegisterEvents(1);
  if (kWakeEvent == static_cast<Uint32>(-1)) return;
  SDL_Event event{};
  event.type = kWakeEvent;
  SDL_PushEvent(&event);
}

std::optional<TextStats> Display::TextStatsOf(const ui::TextLabel& label) const {
  const CachedText* text = impl_->texts->Find(label);
  if (!text) return std::nullopt;
  return TextStats{text->texture.size, text->pixelSize, text->truncated, text->rasterisations};
}

}  // namespace platform::video
