// The mask's registration table; the input router and the hosts clip by it.
#include "engine/widgets/mask.h"

namespace tandrel {

const TypeInfo& Mask::StaticType() {
    static const TypeInfo info = TypeBuilder<Mask>("Mask").Build();
    return info;
}

}  // namespace tandrel
