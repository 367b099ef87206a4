// Renders frames of a vector clip through the game's own clip player and display (offscreen,
// software renderer) into one PNG contact sheet, on the result panel's dark felt, so that the
// clips can be looked at at the size a phone shows them. A developer tool; not part of the game.
//
//   ./build/tools/clips/fenzo_clip_sheet clips/stars.json 160 /tmp/stars.png [frames...]
//
// Without frame numbers it shows twelve frames spread over the clip, first and last included.
// A clip asset drawn whole-screen (the transition) is best looked at with a taller cell:
// `--aspect 1.777` makes each cell that much taller than wide.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/text_label.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/vector_clip.h"
#include "platform/video/display.h"

namespace {

using platform::SceneObject;
namespace ui = platform::ui;

SceneObject& Place(platform::Engine& engine, SceneObject& parent, const char* name, glm::vec2 low,
                   glm::vec2 size, glm::vec2 sheet) {
  SceneObject& object = engine.CreateObject(name, &parent);
  ui::RectLayout& rect = object.transform().EnsureRect();
  rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 0.0f};
  rect.anchoredPosition = {low.x, sheet.y - low.y - size.y};  // rows from the top
  rect.sizeDelta = size;
  return object;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  float aspect = 1.0f;
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--aspect") {
      aspect = std::stof(args[i + 1]);
      args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
      break;
    }
  }
  if (args.size() < 3) {
    std::fprintf(stderr,
                 "usage: fenzo_clip_sheet CLIP CELL_PIXELS OUT.png [--aspect A] [FRAMES]\n");
    return 2;
  }
  platform::log::SetEcho(true);
  auto clip = ui::LoadClip(args[0]);
  if (!clip) return 1;
  const float cell = std::stof(args[1]);
  std::vector<int> frames;
  for (size_t i = 3; i < args.size(); ++i) frames.push_back(std::stoi(args[i]));
  if (frames.empty()) {
    for (int i = 0; i < 12; ++i) frames.push_back(i * (clip->frameCount() - 1) / 11);
  }
  const int columns = std::min<int>(6, static_cast<int>(frames.size()));
  const int rows = (static_cast<int>(frames.size()) + columns - 1) / columns;
  const float label = 22.0f;
  const glm::vec2 box{cell, cell * aspect};
  const glm::vec2 sheet{columns * (box.x + 8.0f) + 8.0f, rows * (box.y + label + 8.0f) + 8.0f};

  platform::Engine engine;
  ui::RegisterUiComponents(engine.Registry());
  auto display = platform::video::Display::Open(
      {.backend = platform::video::Backend::Offscreen, .size = glm::ivec2(sheet)});
  if (!display) return 1;
  ui::UiSystem system(engine, std::move(display));
  SceneObject& root = engine.CreateObject("Sheet");
  root.AddComponent<ui::Canvas>().SetReferenceResolution(sheet);
  SceneObject& felt = Place(engine, root, "Felt", {0, 0}, sheet, sheet);
  felt.AddComponent<ui::Graphic>().SetColor(platform::Color{0.043f, 0.169f, 0.133f, 1.0f});
  for (size_t i = 0; i < frames.size(); ++i) {
    glm::vec2 low{8.0f + static_cast<float>(i % columns) * (box.x + 8.0f),
                  8.0f + static_cast<float>(i / columns) * (box.y + label + 8.0f)};
    SceneObject& panel = Place(engine, root, "Cell", low, box, sheet);
    panel.AddComponent<ui::Graphic>().SetColor(platform::Color{0.07f, 0.27f, 0.21f, 1.0f});
    SceneObject& shown = Place(engine, root, "Clip", low, box, sheet);
    auto& player = shown.AddComponent<ui::VectorClip>();
    player.SetClip(clip);
    player.SetPreserveAspect(true);
    player.SetCurrentFrame(frames[i]);
    SceneObject& caption =
        Place(engine, root, "Frame", {low.x, low.y + box.y}, {box.x, label}, sheet);
    auto& text = caption.AddComponent<platform::TextLabel>();
    text.SetText(std::to_string(frames[i]));
    text.SetFontSize(16.0f);
    text.SetColor(platform::Color{1, 1, 1, 0.7f});
  }
  engine.RunFrame();
  return system.display()->SaveFrame(args[2]) ? 0 : 1;
}
