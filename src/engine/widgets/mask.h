// Clips the drawing of its object's descendants, and the taps that reach them, to its
// object's rectangle (a scroll view's viewport).
#pragma once

#include "engine/component.h"

namespace tandrel {

class Mask : public Component {
    TANDREL_COMPONENT(Mask)
};

}  // namespace tandrel
