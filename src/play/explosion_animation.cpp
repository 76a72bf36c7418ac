#include "play/explosion_animation.h"

#include "engine/engine.h"
#include "engine/widgets/audio_source.h"
#include "state/core.h"

namespace tandrel {

const TypeInfo& ExplosionAnimation::StaticType() {
    static const TypeInfo info =
        TypeBuilder<ExplosionAnimation>("ExplosionAnimation").Method("EndAnim", &ExplosionAnimation::EndAnim).Build();
    return info;
}

void ExplosionAnimation::OnCreate() {
    if (Core::SoundsEnable) return;
    if (auto* sound = GetObject().GetComponent<AudioSource>()) {
        sound->PlayOnAwake = false;  // woken after this component: it will not start
        sound->Stop();               // woken before: it has started
    }
}

void ExplosionAnimation::EndAnim() { GetEngine().Destroy(GetObject(), 0.1); }

}  // namespace tandrel
