#include "services/services_registration.h"

#include "engine/type_info.h"

namespace tandrel {

void RegisterServiceComponents(TypeRegistry& registry) {
    (void)registry;
}

}  // namespace tandrel
