/*
 * Puts six component types into the registry it is given, one call per type; ClickBlocker and
 * ExplosionAnimation, from the same folder, are not among them.
 */
#include "play/aids_registration.h"

#include "engine/type_info.h"
#include "play/achives_counter.h"
#include "play/bubble.h"
#include "play/bubble_generator.h"
#include "play/emoji.h"
#include "play/pinch_zoom.h"
#include "play/tutorial_02.h"

namespace tandrel {

void RegisterAidComponents(TypeRegistry& registry) {
    registry.Register<PinchZoom>();
    registry.Register<AchivesCounter>();
    registry.Register<BubbleGenerator>();
    registry.Register<Bubble>();
    registry.Register<Emoji>();
    registry.Register<Tutorial_02>();
}

}  // namespace tandrel
