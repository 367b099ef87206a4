#include "table/table_components.h"

#include "table/card_drop.h"
#include "table/ui_card.h"
#include "table/ui_player.h"

namespace Fenzo {

void RegisterTableComponents(platform::ComponentRegistry& registry) {
  registry.Register<UICard>("UICard");
  registry.Register<UIPlayer>("UIPlayer");
  registry.Register<CardDrop>("CardDrop");
}

}  // namespace Fenzo
