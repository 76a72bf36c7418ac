/*
 * Starting the marker plays its sound when sounds are on, then hands over to a routine that runs
 * the rest of its life: it dims the image step by step and destroys the object.
 */
#include "play/miss_click_pointer.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/widgets/audio_source.h"
#include "engine/widgets/image.h"
#include "state/core.h"

namespace tandrel {

const TypeInfo& MissClickPointer::StaticType() {
    static const TypeInfo info =
        TypeBuilder<MissClickPointer>("MissClickPointer").RoutineNamed("Sleep", &MissClickPointer::Sleep).Build();
    return info;
}

void MissClickPointer::OnStart() {
    if (Core::SoundsEnable) {
        if (auto* sound = GetObject().GetComponent<AudioSource>()) sound->Play();
    }
    StartRoutine("Sleep");
}

Routine MissClickPointer::Sleep() {
    // Alpha in tenths, so that ten steps of 0.1 end exactly at zero.
    int tenths = 10;
    auto setAlpha = [this](int t) {
        if (auto* image = GetObject().GetComponent<Image>())
            image->Color = image->Color.WithAlpha(static_cast<float>(t) / 10.0f);
    };
    setAlpha(tenths);
    for (;;) {
        co_await Seconds(0.1);
        tenths -= 1;
        if (tenths > 0) {
            setAlpha(tenths);
        } else {
            // The tenth wait brings tenths to 0, about a second in: the object goes instead of
            // being drawn at alpha 0, and the return ends the loop.
            GetEngine().Destroy(GetObject());
            co_return;
        }
    }
}

}  // namespace tandrel
