// The menu's component types. Each component's table of fields, methods and routines sits
// with the component.
#include "menu/menu_registration.h"

#include "engine/type_info.h"
#include "menu/button_like_game.h"
#include "menu/menu.h"
#include "menu/panel_colors.h"
#include "menu/panel_levels.h"
#include "menu/photo_for_levels_manager.h"

namespace tandrel {

void RegisterMenuComponents(TypeRegistry& registry) {
    registry.Register<Menu>();
    registry.Register<PanelLevels>();
    registry.Register<PhotoForLevelsManager>();
    registry.Register<PanelColors>();
    registry.Register<ButtonLikeGame>();
}

}  // namespace tandrel
