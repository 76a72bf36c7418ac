/*
 * Fills the engine's type registry with the game's component types by handing the same registry to
 * the registration function of each component group in turn, services first.
 */
#include "app/game_registration.h"

#include "menu/menu_registration.h"
#include "play/aids_registration.h"
#include "play/play_registration.h"
#include "services/services_registration.h"
#include "startup/startup_registration.h"
#include "transition/transition_registration.h"

namespace tandrel {

void RegisterGameComponents(TypeRegistry& registry) {
    RegisterServiceComponents(registry);
    RegisterStartupComponents(registry);
    RegisterPlayComponents(registry);
    RegisterAidComponents(registry);
    RegisterMenuComponents(registry);
    RegisterTransitionComponents(registry);
}

}  // namespace tandrel
