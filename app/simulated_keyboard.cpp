#include "app/simulated_keyboard.h"

#include "platform/text_label.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input.h"
#include "platform/ui/screen.h"

namespace Fenzo {
namespace {

// Above everything the game draws, the ads' overlay included, as the system's keyboard is.
constexpr int32_t kKeyboardSortingOrder = 1100;

class KeyboardDriver : public platform::Component {
 public:
  explicit KeyboardDriver(platform::SceneObject& panel) : panel_(panel.shared_from_this()) {}
  // It follows the text input and the screen: idle frames may be skipped around it.
  int64_t UpdateIdleUntil() const override { return kUpdateFollowsState; }

 protected:
  void Update() override {
    auto* panel = panel_.get();
    if (!panel) return;
    const bool up = platform::input::TextInputActive();
    if (panel->activeSelf() != up) panel->SetActive(up);
    // The height is in pixels; the canvas's units follow its scale. The canvas is looked for
    // until found: a component stays on its object while the object lives.
    if (!canvasLookedUp_) {
      canvas_ = gameObject().GetComponentRef<platform::ui::Canvas>();
      canvasLookedUp_ = static_cast<bool>(canvas_);
    }
    auto* canvas = canvas_.get();
    const float scale = canvas && canvas->scaleFactor() > 0.0f ? canvas->scaleFactor() : 1.0f;
    panel->transform().EnsureRect().sizeDelta.y =
        platform::screen::OnScreenKeyboardHeight() / scale;
  }

 private:
  platform::Ref<platform::SceneObject> panel_;
  platform::Ref<platform::ui::Canvas> canvas_;
  bool canvasLookedUp_ = false;
};

platform::SceneObject& Box(platform::Engine& engine, platform::SceneObject& parent,
                           const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                           platform::Color color) {
  platform::SceneObject& box = engine.CreateObject(name, &parent);
  box.transform().rect = {anchorMin, anchorMax, {0.5f, 0.5f}, {0, 0}, {0, 0}};
  auto& graphic = box.AddComponent<platform::ui::Graphic>();
  graphic.SetColor(color);
  graphic.SetRaycastTarget(false);
  return box;
}

}  // namespace

void AddSimulatedKeyboard(platform::Engine& engine) {
  const float height = platform::screen::OnScreenKeyboardHeight();
  if (height <= 0.0f) return;
  platform::SceneObject& root = engine.CreateObject("SimulatedKeyboard");
  root.DontDestroyOnLoad();
  root.AddComponent<platform::ui::Canvas>().SetSortingOrder(kKeyboardSortingOrder);
  platform::SceneObject& panel = engine.CreateObject("Panel", &root);
  panel.transform().rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, height}};
  // It takes the touches on it: nothing under the keyboard can be pressed.
  panel.AddComponent<platform::ui::Graphic>().SetColor({0.16f, 0.17f, 0.19f, 0.97f});
  // Four rows of keys, the last with the space bar.
  const int keysPerRow[] = {10, 9, 9, 5};
  for (int row = 0; row < 4; ++row) {
    const float top = 1.0f - 0.04f - row * 0.24f;
    const float bottom = top - 0.2f;
    const int keys = keysPerRow[row];
    for (int key = 0; key < keys; ++key) {
      float left = 0.01f + key * (0.98f / keys);
      float right = left + 0.98f / keys - 0.012f;
      Box(engine, panel, "Key", {left, bottom}, {right, top}, {0.33f, 0.35f, 0.39f, 1.0f});
    }
  }
  root.AddComponent<KeyboardDriver>(panel);
  panel.SetActive(false);
}

}  // namespace Fenzo
