// The root of the explosion effect a find creates on the tapped zone; its animation calls
// EndAnim at its end.
#pragma once

#include "engine/component.h"

namespace tandrel {

class ExplosionAnimation : public Component {
    TANDREL_COMPONENT(ExplosionAnimation)
public:
    // Destroys the effect 0.1 s later.
    void EndAnim();
    // The effect's own sound plays on its creation, only while sound effects are on.
    void OnCreate() override;
};

}  // namespace tandrel
