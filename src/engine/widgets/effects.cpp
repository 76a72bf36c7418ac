// The registration tables of the drop shadow and the outline; hosts draw them.
#include "engine/widgets/effects.h"

namespace tandrel {

const TypeInfo& Shadow::StaticType() {
    static const TypeInfo info = TypeBuilder<Shadow>("Shadow")
                                     .Field("EffectColor", &Shadow::EffectColor)
                                     .Field("EffectDistance", &Shadow::EffectDistance)
                                     .Build();
    return info;
}

const TypeInfo& Outline::StaticType() {
    static const TypeInfo info = TypeBuilder<Outline>("Outline")
                                     .Field("EffectColor", &Outline::EffectColor)
                                     .Field("EffectDistance", &Outline::EffectDistance)
                                     .Build();
    return info;
}

}  // namespace tandrel
