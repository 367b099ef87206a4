// libFuzzer target: a scene file must either build into inert objects or be refused with a
// SceneError, never crash or throw anything else. Every component type of the game is known,
// and assets are read from the game's own folder, as at a real start.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/game_components.h"
#include "platform/assets.h"
#include "platform/log.h"
#include "platform/scene_loader.h"

namespace {

const platform::ComponentRegistry& GameRegistry() {
  static const platform::ComponentRegistry registry = [] {
    platform::ComponentRegistry r;
    Fenzo::RegisterGameComponents(r);
    return r;
  }();
  return registry;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::log::SetEcho(false);
  platform::assets::SetRoot(FENZO_FUZZ_ASSETS "/");
  GameRegistry();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::AssetCache assets;  // fresh for every input, so one input cannot shape the next
  try {
    auto objects = platform::BuildScene("fuzz.json", text, GameRegistry(), assets);
  } catch (const platform::SceneError&) {
  }
  return 0;
}
