// The physics body: its registration table, and the physics step of the frame.
#include "engine/widgets/body2d.h"

#include "engine/engine.h"

namespace tandrel {

// Bodies enrol themselves with the engine on start, and StepPhysics moves them from that list.
const TypeInfo& Body2D::StaticType() {
    static const TypeInfo info = TypeBuilder<Body2D>("Body2D")
                                     .Field("GravityScale", &Body2D::GravityScale)
                                     .Field("Velocity", &Body2D::Velocity)
                                     .Field("Simulated", &Body2D::Simulated)
                                     .Build();
    return info;
}

void Body2D::OnStart() { GetEngine().EnrolBody(*this); }

void StepPhysics(std::vector<Ref<Component>>& bodies, double dt) {
    const auto step = static_cast<float>(dt);
    for (const Ref<Component>& ref : bodies) {
        // Cast without a check, so the list must hold only Body2D references.
        auto* body = static_cast<Body2D*>(ref.Get());
        if (body == nullptr || !body->Simulated || !body->IsActiveAndEnabled()) continue;
        // Velocity changes before position: from rest, a 0.1 second step gives -0.981 and moves
        // the body by -0.0981.
        body->Velocity.Y -= Body2D::kGravity * body->GravityScale * step;
        Object& o = body->GetObject();
        o.LocalPosition.X += body->Velocity.X * step;
        o.LocalPosition.Y += body->Velocity.Y * step;
    }
    // Removed after the loop, so the list does not change while it is walked.
    std::erase_if(bodies, [](const Ref<Component>& r) { return r.Get() == nullptr; });
}

}  // namespace tandrel
