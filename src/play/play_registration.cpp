// The play screen's component types. Each component's table of fields, methods and routines
// sits with the component.
#include "play/play_registration.h"

#include "engine/type_info.h"
#include "play/click_blocker.h"
#include "play/explosion_animation.h"
#include "play/gameplay.h"
#include "play/miss_click_pointer.h"
#include "play/panel_ease_in.h"
#include "play/panel_mc_starter.h"
#include "play/pictures.h"
#include "play/zone_diff.h"

namespace tandrel {

void RegisterPlayComponents(TypeRegistry& registry) {
    registry.Register<Gameplay>();
    registry.Register<Pictures>();
    registry.Register<ZoneDiff>();
    registry.Register<ExplosionAnimation>();
    registry.Register<MissClickPointer>();
    registry.Register<PanelMCStarter>();
    registry.Register<ClickBlocker>();
    registry.Register<PanelEaseIn>();
}

}  // namespace tandrel
