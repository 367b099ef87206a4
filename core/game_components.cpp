#include "core/game_components.h"

#include "ads/ads_manager.h"
#include "core/fenzo_game.h"
#include "home/main_menu.h"
#include "home/store_notice.h"
#include "platform/ui/ui_components.h"
#include "table/drag_feel.h"
#include "table/sound_manager.h"
#include "table/table_components.h"
#include "table/touch_manager.h"
#include "table/ui_card.h"
#include "table/ui_player.h"
#include "table/ui_root_scaler.h"

namespace Fenzo {

void RegisterGameComponents(platform::ComponentRegistry& registry) {
  platform::ui::RegisterUiComponents(registry);
  registry.Register<FenzoGame>("FenzoGame");
  RegisterTableComponents(registry);
  registry.Register<SoundManager>("SoundManager");
  registry.Register<MainMenu>("MainMenu");
  registry.Register<StoreNotice>("StoreNotice");
  registry.Register<AdsManager>("AdsManager");
  // What these updates read changes only through input, a wait or an event: the presence and
  // the back key, the seat's pile edges, a swipe, the dragged card's lift, the screen's size.
  registry.DeclareUpdateFollowsState<FenzoGame>();
  registry.DeclareUpdateFollowsState<UIPlayer>();
  registry.DeclareUpdateFollowsState<TouchManager>();
  registry.DeclareUpdateFollowsState<DragFeel>();
  registry.DeclareUpdateFollowsState<UIRootScaler>();
}

}  // namespace Fenzo
