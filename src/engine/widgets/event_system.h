// The object that delivers input to the widgets: while it is not active and enabled, no
// press, drag or click reaches any widget.
#pragma once

#include "engine/component.h"

namespace tandrel {

class EventSystem : public Component {
    TANDREL_COMPONENT(EventSystem)
};

}  // namespace tandrel
