// The full-screen click blocker of the gameplay canvas: while shown it swallows every tap.
// Its own content (an animation event or a button) ends the block with ClickBlockerOff.
#pragma once

#include "engine/component.h"

namespace tandrel {

class ClickBlocker : public Component {
    TANDREL_COMPONENT(ClickBlocker)
public:
    void ClickBlockerOff();
};

}  // namespace tandrel
