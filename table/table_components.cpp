#include "table/table_components.h"

#include "table/headless_seat_view.h"

namespace Fenzo {

void RegisterTableComponents(platform::ComponentRegistry& registry) {
  registry.Register<HeadlessSeatView>("HeadlessSeatView");
}

}  // namespace Fenzo
