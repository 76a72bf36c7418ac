// A 2D physics body: gravity pulls it down (up for a negative scale) at 9.81 units per second
// squared, times GravityScale; on a canvas a unit is a pixel of the reference screen.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/math.h"

namespace tandrel {

class Body2D : public Component {
    TANDREL_COMPONENT(Body2D)
public:
    float GravityScale = 1;
    Vec2 Velocity;
    bool Simulated = true;

    static constexpr float kGravity = 9.81f;  // units per second squared

    void OnStart() override;
};

// Step 7 of the frame: moves every active body of the engine's list, and drops the ones gone.
void StepPhysics(std::vector<Ref<Component>>& bodies, double dt);

}  // namespace tandrel
