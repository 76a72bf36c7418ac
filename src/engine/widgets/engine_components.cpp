/*
 * Hands each of the engine's component types to the type registry it is given, and keeps no state
 * of its own. Register is a template over the component type, so every widget header is included
 * here, and a new component needs both its include and its line below.
 */
#include "engine/widgets/engine_components.h"

#include "engine/type_info.h"
#include "engine/widgets/animation.h"
#include "engine/widgets/audio_source.h"
#include "engine/widgets/body2d.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/effects.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/input_field.h"
#include "engine/widgets/mask.h"
#include "engine/widgets/scroll_rect.h"
#include "engine/widgets/text.h"

namespace tandrel {

void RegisterEngineComponents(TypeRegistry& registry) {
    registry.Register<Canvas>();
    registry.Register<Image>();
    registry.Register<Text>();
    registry.Register<Button>();
    registry.Register<InputField>();
    registry.Register<ScrollRect>();
    registry.Register<Mask>();
    registry.Register<Shadow>();
    registry.Register<Outline>();
    registry.Register<Animation>();
    registry.Register<AudioSource>();
    registry.Register<Body2D>();
    registry.Register<EventSystem>();
}

}  // namespace tandrel
