// What a paste of a long text into a name field costs: the frame in which 10,000 characters
// arrive (cut at the field's limit of 12), laid out, measured for the caret and drawn in the
// software renderer, against a frame budget of 1/60 s.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/input.h"
#include "platform/ui/input_field.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_system.h"
#include "platform/video/display.h"

namespace {

namespace input = platform::input;
namespace video = platform::video;

constexpr const char* kScene = R"({"objects": [{
  "name": "Canvas",
  "components": [{"type": "Canvas", "fields": {"referenceResolution": [1080, 1920]}}],
  "children": [
    {"name": "NameField",
     "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
              "pos": [0, 0], "size": [600, 120]},
     "components": [
       {"type": "Graphic", "fields": {"color": {"color": "#ffffff"}}},
       {"type": "InputField", "fields": {
          "textComponent": {"ref": "Canvas/NameField/TextArea/Text"}, "characterLimit": 12}}],
     "children": [
       {"name": "TextArea",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                 "pos": [0, 0], "size": [-40, -20]},
        "children": [
          {"name": "Text",
           "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                    "pos": [0, 0], "size": [0, 0]},
           "components": [{"type": "TextLabel", "fields": {
              "fontSize": 48, "alignment": 3, "color": {"color": "#202020"}}}]}]}]}]}]})";

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Each iteration is one frame that pastes the whole clipboard over the field's text; the
// clipboard starts with another letter every other frame, so that every frame is drawn.
void PasteFrames(benchmark::State& state, const std::string& clipboard) {
  platform::log::SetEcho(false);
  input::Reset();
  platform::Engine engine;
  platform::ui::RegisterUiComponents(engine.Registry());
  auto display = video::Display::Open({.backend = video::Backend::Offscreen, .size = {1080, 1920}});
  if (!display) return state.SkipWithError("no offscreen display");
  auto ui = std::make_unique<platform::ui::UiSystem>(engine, std::move(display));
  engine.LoadSceneFromText("Field", kScene);
  engine.RunFrame();
  auto* field = engine.Find("Canvas/NameField")->GetComponent<platform::ui::InputField>();
  field->Focus();
  const std::string pastes[2] = {"A" + clipboard, "B" + clipboard};
  int64_t frame = 0;
  for (auto _ : state) {
    input::SetClipboardText(pastes[frame++ % 2]);
    input::InjectEditKey(input::EditKey::SelectAll);
    input::InjectEditKey(input::EditKey::Paste);
    engine.RunFrame();
  }
  state.counters["graphemes kept"] = static_cast<double>(field->editor().graphemeCount());
  state.counters["frames drawn"] = static_cast<double>(ui->display()->framesDrawn());
  ui.reset();
  input::Reset();
  platform::screen::Reset();
}

void BM_PasteTenThousandLatinCharacters(benchmark::State& state) {
  PasteFrames(state, Repeat("Lorem ipsum dolor sit amet ", 371).substr(0, 10000));
}
void BM_PasteTenThousandHebrewCharacters(benchmark::State& state) {
  PasteFrames(state, Repeat("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D ", 2000));
}
void BM_PasteTenThousandEmoji(benchmark::State& state) {
  PasteFrames(state, Repeat("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 10000));
}
BENCHMARK(BM_PasteTenThousandLatinCharacters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteTenThousandHebrewCharacters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteTenThousandEmoji)->Unit(benchmark::kMillisecond);

}  // namespace
