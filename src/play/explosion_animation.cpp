#include "play/explosion_animation.h"

#include "engine/engine.h"

namespace tandrel {

const TypeInfo& ExplosionAnimation::StaticType() {
    static const TypeInfo info =
        TypeBuilder<ExplosionAnimation>("ExplosionAnimation").Method("EndAnim", &ExplosionAnimation::EndAnim).Build();
    return info;
}

void ExplosionAnimation::EndAnim() { GetEngine().Destroy(GetObject(), 0.1); }

}  // namespace tandrel
