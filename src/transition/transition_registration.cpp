#include "transition/transition_registration.h"

#include "engine/type_info.h"

namespace tandrel {

void RegisterTransitionComponents(TypeRegistry& registry) {
    (void)registry;
}

}  // namespace tandrel
