// The event system's registration table; the input router looks for it.
#include "engine/widgets/event_system.h"

namespace tandrel {

const TypeInfo& EventSystem::StaticType() {
    static const TypeInfo info = TypeBuilder<EventSystem>("EventSystem").Build();
    return info;
}

}  // namespace tandrel
