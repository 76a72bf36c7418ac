#include "startup/startup_registration.h"

#include "engine/type_info.h"

namespace tandrel {

void RegisterStartupComponents(TypeRegistry& registry) {
    (void)registry;
}

}  // namespace tandrel
