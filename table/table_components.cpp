/*
 * Binds the names that scene data uses for the table's components to their C++ classes.
 */
#include "table/table_components.h"

#include "table/card_drop.h"
#include "table/drag_feel.h"
#include "table/landscape_layout.h"
#include "table/touch_manager.h"
#include "table/ui_card.h"
#include "table/ui_player.h"
#include "table/ui_root_scaler.h"
#include "table/ui_transparent_button.h"

namespace Fenzo {

// A scene entry such as "type": "LandscapeLayout" refers to the string, not the class, so both
// must change together; UITransparentButton is registered without its namespace.
void RegisterTableComponents(platform::ComponentRegistry& registry) {
  registry.Register<UICard>("UICard");
  registry.Register<UIPlayer>("UIPlayer");
  registry.Register<CardDrop>("CardDrop");
  registry.Register<DragFeel>("DragFeel");
  registry.Register<UIRootScaler>("UIRootScaler");
  registry.Register<LandscapeLayout>("LandscapeLayout");
  registry.Register<OrqUiFramework::UITransparentButton>("UITransparentButton");
  registry.Register<TouchManager>("TouchManager");
}

}  // namespace Fenzo
