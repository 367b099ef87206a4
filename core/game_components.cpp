#include "core/game_components.h"

#include "ads/ads_manager.h"
#include "core/fenzo_game.h"
#include "home/main_menu.h"
#include "home/store_notice.h"
#include "platform/ui/ui_components.h"
#include "table/sound_manager.h"
#include "table/table_components.h"

namespace Fenzo {

void RegisterGameComponents(platform::ComponentRegistry& registry) {
  platform::ui::RegisterUiComponents(registry);
  registry.Register<FenzoGame>("FenzoGame");
  RegisterTableComponents(registry);
  registry.Register<SoundManager>("SoundManager");
  registry.Register<MainMenu>("MainMenu");
  registry.Register<StoreNotice>("StoreNotice");
  registry.Register<AdsManager>("AdsManager");
}

}  // namespace Fenzo
