#include "play/play_registration.h"

#include "engine/type_info.h"

namespace tandrel {

void RegisterPlayComponents(TypeRegistry& registry) {
    (void)registry;
}

}  // namespace tandrel
