#include "platform/ui/ui_system.h"

#include <SDL.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/app_presence.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_tree.h"
#include "platform/video/display.h"

namespace platform::ui {
namespace {
constexpr double kFrozenWaitSeconds = 0.25;
// A still screen with nothing due sleeps until an event: every source of change wakes the
// sleep itself (window events, what other threads post, the engine's due times). SDL keeps
// the screensaver off through the display server's own switch, which needs no pumping.
constexpr double kUntilAnEvent = std::numeric_limits<double>::infinity();
UiSystem* gCurrent = nullptr;
constexpr double kFramePeriodSeconds = 1.0 / 60.0;
}  // namespace

UiSystem::UiSystem(Engine& engine, glm::ivec2 screenPixels) : engine_(engine), events_(engine) {
  screen::Set({screenPixels, 1.0f});
  Install();
}

UiSystem::UiSystem(Engine& engine, std::unique_ptr<video::Display> display)
    : engine_(engine), events_(engine), display_(std::move(display)) {
  if (!display_) throw std::invalid_argument("UiSystem needs a display");
  Install();
}

UiSystem::~UiSystem() {
  engine_.Phases().input = nullptr;
  engine_.Phases().draw = nullptr;
  engine_.Phases().inputWake = nullptr;
  engine_.Phases().drawWake = nullptr;
  if (display_) engine_.FromOtherThreads()->SetWakeUp(nullptr);
  gCurrent = previous_;
}

UiSystem* UiSystem::CurrentOrNull() {
  return gCurrent;
}

void UiSystem::Install() {
  previous_ = gCurrent;
  gCurrent = this;
  events_.SetDragThreshold(kDragThresholdAtDensity1 * screen::Density());
  engine_.Phases().input = [this] { RunInput(); };
  engine_.Phases().draw = [this] { RunDraw(); };
  // A display brings events of its own and shows every frame; without one, only input that
  // was queued or a change of presence makes the next frame matter.
  engine_.Phases().inputWake = [this] { return display_ ? int64_t{0} : QueuedInputWake(); };
  engine_.Phases().drawWake = [this] { return display_ ? int64_t{0} : kNoWake; };
  // What other threads post must not wait out a still screen's sleep.
  if (display_) {
    engine_.FromOtherThreads()->SetWakeUp(
        [display = display_.get()] { display->WakeFromAnyThread(); });
  }
}

int64_t UiSystem::QueuedInputWake() {
  const bool waiting = input::InputQueued() || presence::NotedForNextFrame();
  return waiting ? int64_t{0} : kNoWake;
}

double UiSystem::StillSeconds(double elapsed) const {
  // The window's events wake the sleep themselves; what is queued already cannot wait.
  const int64_t due = std::min(engine_.NextFrameNeededAt(), QueuedInputWake());
  if (due == 0) return 0.0;
  if (due == kNoWake) return kUntilAnEvent;
  return static_cast<double>(due - engine_.Time().realNanos) / 1e9 - elapsed;
}

std::array<uint64_t, 3> UiSystem::CanvasesVersion() const {
  return {engine_.RootsVersion(), SceneObject::ActivationChanges(),
          SceneObject::EligibilityChanges()};
}

void UiSystem::FitCanvases() {
  const std::array<uint64_t, 3> at = CanvasesVersion();
  if (!SameCounts(at, fittedAt_)) {
    fitted_ = rootCanvases_.Current(engine_);
    fittedAt_ = at;
  }
  fittedPixels_ = screen::Current().pixels;
  const glm::vec2 pixels(fittedPixels_);
  for (Canvas* canvas : fitted_) canvas->Fit(pixels);
}

void UiSystem::FitCanvasesIfChanged() {
  if (screen::Current().pixels != fittedPixels_) return FitCanvases();
  const std::array<uint64_t, 3> at = CanvasesVersion();
  if (SameCounts(at, fittedAt_)) return;
  // Something was shown, hidden, enabled or moved: most often not a canvas.
  const std::vector<Canvas*>& shown = rootCanvases_.Current(engine_);
  if (shown == fitted_) {
    fittedAt_ = at;
    return;
  }
  FitCanvases();
}

void UiSystem::RunInput() {
  if (display_) {
    // Only a window's pacing reads it (RunDraw); reading the counter is a system call.
    frameStartTicks_ = SDL_GetPerformanceCounter();
    display_->PollEvents(engine_);
    events_.SetDragThreshold(kDragThresholdAtDensity1 * screen::Density());
  }
  presence::BeginFrame();
  std::vector<input::Event> events = input::BeginFrame();
  if (input::InputThisFrame() || presence::WentAwayThisFrame() || presence::CameBackThisFrame()) {
    engine_.NoteActivity();
  }
  FitCanvasesIfChanged();
  for (const input::Event& event : events) events_.Process(event);
}

void UiSystem::RunDraw() {
  FitCanvasesIfChanged();
  if (!display_) return;
  const bool drawn = display_->Draw(engine_);
  // A frame that asked to quit (the window closed, Ctrl+C) ends the run now, not after a
  // still screen's sleep.
  if (engine_.HasVirtualClock() || engine_.QuitRequested()) return;
  // The start's own work that waits for the first picture (opening the sound device) takes
  // the rest of that frame's period instead of a sleep.
  if (drawn && display_->framesDrawn() == 1) return;
  // Presenting with vsync has already waited; a frame that presented nothing, or a renderer
  // without vsync, waits here instead of spinning.
  double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - frameStartTicks_) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
  double wait = kFramePeriodSeconds - elapsed;
  // A frozen screen (a paused match) changes only through input or a real-time wait coming
  // due: it sleeps until either, up to a quarter of a second.
  if (!drawn && engine_.Time().scale == 0.0f && !input::InputThisFrame()) {
    double untilDue = kFrozenWaitSeconds;
    if (auto due = engine_.Realtime().NextDue()) {
      untilDue = static_cast<double>(*due - engine_.Time().realNanos) / 1e9 - elapsed;
    }
    wait = std::max(wait, std::min(untilDue, kFrozenWaitSeconds));
  }
  // A still screen (nothing drawn, no input, nothing due) sleeps until the next thing due.
  if (!drawn && !input::InputThisFrame()) wait = std::max(wait, StillSeconds(elapsed));
  if (wait > 0.0) display_->WaitForInput(wait);
}

}  // namespace platform::ui
