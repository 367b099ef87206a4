#include "platform/ui/ui_system.h"

#include <stdexcept>

#include "platform/ui/input.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_tree.h"

namespace platform::ui {
namespace {
UiSystem* gCurrent = nullptr;
}

UiSystem::UiSystem(Engine& engine, glm::ivec2 screenPixels) : engine_(engine), events_(engine) {
  screen::Set({screenPixels, 1.0f});
  Install();
}

UiSystem::~UiSystem() {
  engine_.Phases().input = nullptr;
  engine_.Phases().draw = nullptr;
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
}

void UiSystem::FitCanvases() {
  glm::vec2 pixels(screen::Current().pixels);
  for (Canvas* canvas : RootCanvases(engine_)) canvas->Fit(pixels);
}

void UiSystem::RunInput() {
  std::vector<input::Event> events = input::BeginFrame();
  FitCanvases();
  for (const input::Event& event : events) events_.Process(event);
}

void UiSystem::RunDraw() {
  FitCanvases();
}

}  // namespace platform::ui
