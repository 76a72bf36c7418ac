#include "play/explosion_animation.h"

#include "engine/engine.h"

namespace tandrel {

void ExplosionAnimation::EndAnim() { GetEngine().Destroy(GetObject(), 0.1); }

}  // namespace tandrel
