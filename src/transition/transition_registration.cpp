// The transition's component type; its table of fields, methods and routines sits with it.
#include "transition/transition_registration.h"

#include "engine/type_info.h"
#include "transition/curtain.h"

namespace tandrel {

void RegisterTransitionComponents(TypeRegistry& registry) { registry.Register<Curtain>(); }

}  // namespace tandrel
