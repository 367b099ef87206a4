#pragma once
// The interface host of one engine: it plugs the input and drawing phases into the frame.
//
// Input phase: the window's events (or injected ones) become the frame's input queries and the
// interface's pointer events; every canvas is fitted to the screen first (when the screen or
// the canvases shown changed since the last fit), so hits land on what is shown. Draw phase:
// the canvases are fitted so again, and the display draws them when anything changed.
//
// Without a display (tests, headless runs) the screen is a fixed size and nothing is drawn.
// On the wall clock, a frame that presented nothing waits out the rest of its 1/60 s for input,
// and longer when nothing is due sooner (no tween, wait, sequence step or busy component): a
// still screen sleeps until input, a window event or the next thing due.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_tree.h"

namespace platform::video {
class Display;
}

namespace platform::ui {

class UiSystem {
 public:
  // Without a display, for a screen of this many pixels.
  UiSystem(Engine& engine, glm::ivec2 screenPixels);
  // Drawing through a display (window or offscreen), which this object then owns.
  UiSystem(Engine& engine, std::unique_ptr<video::Display> display);
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  static UiSystem* CurrentOrNull();

  EventSystem& events() { return events_; }
  // Nullptr without a display.
  video::Display* display() { return display_.get(); }

  // Lays every canvas out for the current screen.
  void FitCanvases();
  // The same, unless the canvases were laid out last for the same screen and nothing since
  // may have changed which canvases are shown: a fit depends only on the screen and a
  // canvas's reference resolution (whose setter lays the canvas out at once), and nothing but
  // a fit writes a canvas's own layout. The input and drawing phases fit this way.
  void FitCanvasesIfChanged();

 private:
  void Install();
  void RunInput();
  void RunDraw();
  // Changes whenever the canvases FitCanvases fits may have.
  std::array<uint64_t, 3> CanvasesVersion() const;
  // 0 when input or a change of presence waits for the next frame, else kNoWake.
  static int64_t QueuedInputWake();
  // How long a frame that drew nothing may sleep, `elapsed` seconds after it began: until the
  // earliest time anything is due, or for ever (until an event) when nothing is; 0 when the
  // next frame is needed at once.
  double StillSeconds(double elapsed) const;

  Engine& engine_;
  EventSystem events_;
  std::unique_ptr<video::Display> display_;
  RootCanvasList rootCanvases_;
  // The canvases FitCanvases fits, found again only when root objects, what is shown or what
  // is enabled may have changed (the order of drawing is no matter to a fit).
  std::vector<Canvas*> fitted_;
  std::array<uint64_t, 3> fittedAt_{~0ull, ~0ull, ~0ull};
  glm::ivec2 fittedPixels_{-1, -1};  // the screen of the last fit
  uint64_t frameStartTicks_ = 0;
  UiSystem* previous_ = nullptr;
};

}  // namespace platform::ui
