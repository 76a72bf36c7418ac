#include "menu/menu_registration.h"

#include "engine/type_info.h"

namespace tandrel {

void RegisterMenuComponents(TypeRegistry& registry) {
    (void)registry;
}

}  // namespace tandrel
