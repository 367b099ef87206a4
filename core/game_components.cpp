#include "core/game_components.h"

#include "core/fenzo_game.h"
#include "platform/text_label.h"
#include "table/headless_seat_view.h"
#include "table/sound_manager.h"

namespace Fenzo {

void RegisterGameComponents(platform::ComponentRegistry& registry) {
  registry.Register<platform::TextLabel>("TextLabel");
  registry.Register<FenzoGame>("FenzoGame");
  registry.Register<HeadlessSeatView>("HeadlessSeatView");
  registry.Register<SoundManager>("SoundManager");
}

}  // namespace Fenzo
