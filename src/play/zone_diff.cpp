/*
 * Hides the marks of two paired zones at the start and turns a tap on either into one find. The
 * tap shows both marks, switches both buttons off and updates the shared Core counters before the
 * play screen is told. The disabled button doubles as the found flag, which a repeated call checks
 * first.
 */
#include "play/zone_diff.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "play/gameplay.h"
#include "state/core.h"

namespace tandrel {

const TypeInfo& ZoneDiff::StaticType() {
    static const TypeInfo info = TypeBuilder<ZoneDiff>("ZoneDiff")
                                     .Field("AnotherZone", &ZoneDiff::AnotherZone)
                                     .Field("ExplosiveAnimatorPref", &ZoneDiff::ExplosiveAnimatorPref)
                                     .Method("ClickZoneButton", &ZoneDiff::ClickZoneButton)
                                     .Build();
    return info;
}

namespace {

void SetAlpha(const Object* zone, float alpha) {
    if (auto* image = ComponentOf<Image>(zone)) image->Color = image->Color.WithAlpha(alpha);
}

void DisableButton(const Object* zone) {
    if (auto* button = ComponentOf<Button>(zone)) button->Interactable = false;
}

}  // namespace

void ZoneDiff::OnStart() {
    SetAlpha(&GetObject(), 0);
    SetAlpha(AnotherZone.Get(), 0);
}

void ZoneDiff::ClickZoneButton() {
    Object& self = GetObject();
    // The pair's disabled buttons keep taps from finding it twice; a call by name must not
    // either.
    if (const auto* own = self.GetComponent<Button>(); own != nullptr && !own->Interactable) return;

    Engine& engine = GetEngine();
    Core::TroubleCounter = Core::TroubleCounterSart;
    for (Object* pointer : engine.FindAllWithTag(names::TagDiffZonePointer)) engine.Destroy(*pointer, 0.2);
    if (ExplosiveAnimatorPref) engine.Instantiate(*ExplosiveAnimatorPref, &self);

    // The twin gets the same mark and lock, so the pair cannot be counted again from the other
    // picture.
    Object* twin = AnotherZone.Get();
    SetAlpha(&self, 1);
    SetAlpha(twin, 1);
    DisableButton(&self);
    DisableButton(twin);

    Core::DiffCount += 1;
    // Zero means no average yet, so the first time is taken whole. Later ones are halved in, so
    // recent finds weigh more: times 10, 20 and 5 give 10, 15, then 10.
    if (Core::AchivesTimerSumm == 0) {
        Core::AchivesTimerSumm = Core::AchivesTimer;
    } else {
        Core::AchivesTimerSumm = (Core::AchivesTimerSumm + Core::AchivesTimer) / 2;
    }
    // Restarts the timing, so the next find adds only its own interval.
    Core::AchivesTimer = 0;

    if (auto* gameplay = ComponentOf<Gameplay>(engine.FindWithTag(names::TagGamePlayScript))) {
        gameplay->DiffCountVizualizator();
    }
}

}  // namespace tandrel
