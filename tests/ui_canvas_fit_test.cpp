// The canvases a frame lays out for the screen are found again after whatever may change them
// since the last fit: a canvas that came, was shown or was enabled is fitted at the next fit,
// and one that was hidden or disabled is left as it is. The fits of a frame's phases fit only
// after such changes, or for another screen.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_system.h"

namespace {

using platform::SceneObject;
using platform::ui::Canvas;

constexpr glm::ivec2 kScreen{540, 960};

// A canvas made before a fit, the fit then taken back, and a change: the canvas the next fit
// should fit, or leave alone.
struct Change {
  std::string what;
  std::function<Canvas&(platform::Engine&)> before;
  std::function<Canvas&(platform::Engine&, Canvas&)> after;
  bool fittedAfter;
};

Canvas& AddCanvas(SceneObject& object) {
  Canvas& canvas = object.AddComponent<Canvas>();
  canvas.SetReferenceResolution({1080, 1920});  // half the screen's size: fitted at scale 0.5
  return canvas;
}

Canvas& AtRoot(platform::Engine& engine) {
  return AddCanvas(engine.CreateObject("Root"));
}

bool Fitted(const Canvas& canvas) {
  return canvas.gameObject().transform().localScale.x == 0.5f;
}

TEST(UiCanvasFit, ACanvasIsFittedAfterItComesIsShownOrIsEnabledAndNotAfterItGoes) {
  const Change changes[] = {
      {"enabled",
       [](platform::Engine& engine) -> Canvas& {
         Canvas& canvas = AtRoot(engine);
         canvas.SetEnabled(false);
         return canvas;
       },
       [](platform::Engine&, Canvas& canvas) -> Canvas& {
         canvas.SetEnabled(true);
         return canvas;
       },
       true},
      {"shown",
       [](platform::Engine& engine) -> Canvas& {
         SceneObject& root = engine.CreateObject("Root");
         root.SetActive(false);
         return AddCanvas(root);
       },
       [](platform::Engine&, Canvas& canvas) -> Canvas& {
         canvas.gameObject().SetActive(true);
         return canvas;
       },
       true},
      {"moved to the root",
       [](platform::Engine& engine) -> Canvas& {
         return AddCanvas(engine.CreateObject("Nested", &engine.CreateObject("Root")));
       },
       [](platform::Engine&, Canvas& canvas) -> Canvas& {
         canvas.gameObject().SetParent(nullptr);
         return canvas;
       },
       true},
      {"made", AtRoot,
       [](platform::Engine& engine, Canvas&) -> Canvas& {
         return AddCanvas(engine.CreateObject("Made"));
       },
       true},
      {"hidden", AtRoot,
       [](platform::Engine&, Canvas& canvas) -> Canvas& {
         canvas.gameObject().SetActive(false);
         return canvas;
       },
       false},
      {"disabled", AtRoot,
       [](platform::Engine&, Canvas& canvas) -> Canvas& {
         canvas.SetEnabled(false);
         return canvas;
       },
       false},
  };
  // The drawing phase's fit, which fits only after such changes, fits the same.
  for (bool onlyIfChanged : {false, true}) {
    for (const Change& change : changes) {
      platform::Engine engine;
      platform::ui::UiSystem ui(engine, kScreen);
      Canvas& canvas = change.before(engine);
      ui.FitCanvases();
      canvas.gameObject().transform().localScale = glm::vec3(1.0f);  // as if never fitted
      Canvas& changed = change.after(engine, canvas);
      onlyIfChanged ? ui.FitCanvasesIfChanged() : ui.FitCanvases();
      EXPECT_EQ(Fitted(changed), change.fittedAfter) << change.what << " " << onlyIfChanged;
    }
  }
}

TEST(UiCanvasFit, TheFitIfChangedFitsAgainForAnotherScreenAndOnlyThen) {
  platform::Engine engine;
  platform::ui::UiSystem ui(engine, kScreen);
  Canvas& canvas = AtRoot(engine);
  ui.FitCanvases();
  // Another object shown: the canvases shown stay the same.
  engine.CreateObject("Other").SetActive(false);
  canvas.gameObject().transform().localScale = glm::vec3(1.0f);
  ui.FitCanvasesIfChanged();
  EXPECT_FALSE(Fitted(canvas));
  platform::screen::Set({kScreen * 4, 1.0f});
  ui.FitCanvasesIfChanged();
  EXPECT_EQ(canvas.gameObject().transform().localScale.x, 2.0f);  // 3840 / 1920
}

TEST(UiCanvasFit, AFrameFitsACanvasShownOrAScreenChangedSinceTheLastFrame) {
  platform::Engine engine;
  platform::ui::UiSystem ui(engine, kScreen);
  SceneObject& root = engine.CreateObject("Root");
  root.SetActive(false);
  Canvas& canvas = AddCanvas(root);
  engine.RunFrame();
  canvas.gameObject().transform().localScale = glm::vec3(1.0f);  // as if never fitted
  root.SetActive(true);
  engine.RunFrame();
  EXPECT_TRUE(Fitted(canvas));
  platform::screen::Set({kScreen * 4, 1.0f});
  engine.RunFrame();
  EXPECT_EQ(canvas.gameObject().transform().localScale.x, 2.0f);
}

}  // namespace
