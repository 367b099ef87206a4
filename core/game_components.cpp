#include "core/game_components.h"

#include "core/fenzo_game.h"
#include "platform/text_label.h"
#include "table/headless_seat_view.h"

namespace Fenzo {

void RegisterGameComponents(platform::ComponentRegistry& registry) {
  registry.Register<platform::TextLabel>("TextLabel");
  registry.Register<FenzoGame>("FenzoGame");
  registry.Register<HeadlessSeatView>("HeadlessSeatView");
}

}  // namespace Fenzo
