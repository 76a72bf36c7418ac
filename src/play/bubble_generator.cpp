/*
 * Spawns the celebration's bubbles one by one from a routine. StartGenerate zeroes the shared tap
 * count, sets BubbleCount from the stored progress and starts BubbleSpawner by its registered
 * name; the routine then calls CreateBubble at even intervals. StopGenerate ends the spawning,
 * while bubbles already made live out their own time.
 */
#include "play/bubble_generator.h"

#include "engine/engine.h"
#include "engine/resources.h"
#include "play/bubble.h"
#include "state/core.h"

namespace tandrel {

const TypeInfo& BubbleGenerator::StaticType() {
    static const TypeInfo info = TypeBuilder<BubbleGenerator>("BubbleGenerator")
                                     .Field("BubblePref", &BubbleGenerator::BubblePref)
                                     .Field("Bubble", &BubbleGenerator::Bubble)
                                     .Field("ParrentCanvas", &BubbleGenerator::ParrentCanvas)
                                     .Field("BubbleCount", &BubbleGenerator::BubbleCount)
                                     .Method("StartGenerate", &BubbleGenerator::StartGenerate)
                                     .Method("StopGenerate", &BubbleGenerator::StopGenerate)
                                     .RoutineNamed("BubbleSpawner", &BubbleGenerator::BubbleSpawner)
                                     .Build();
    return info;
}

void BubbleGenerator::StartGenerate() {
    Core::BubblesCount = 0;
    // Read before the win being celebrated stores its progress.
    const int p = StoredProgress(GetEngine().Settings());
    // At least 1, since BubbleSpawner divides by it: progress 13 and 27 give 1, 140 gives 10.
    BubbleCount = p < 14 ? 1 : p / 14;
    StartRoutine("BubbleSpawner");
}

void BubbleGenerator::StopGenerate() { StopRoutine("BubbleSpawner"); }

Routine BubbleGenerator::BubbleSpawner() {
    co_await Seconds(2);
    // Makes BubbleCount + 1 bubbles: for 10, eleven of them 0.5 s apart, the first 2.5 s after the
    // start.
    for (int i = 0; i <= BubbleCount; ++i) {
        co_await Seconds(5.0f / static_cast<float>(BubbleCount));
        CreateBubble();
    }
}

void BubbleGenerator::CreateBubble() {
    Object* parent = ParrentCanvas.Get();
    if (!BubblePref || parent == nullptr) {
        GetEngine().LogError("BubbleGenerator has no bubble template or no layer to fly on");
        return;
    }
    Object* made = GetEngine().Instantiate(*BubblePref, parent);  // its size factor is drawn now
    if (made == nullptr) return;
    Bubble = made->Handle();
    const ScreenSize screen = GetEngine().Host().Screen();
    const float w = static_cast<float>(screen.Width);
    const float h = static_cast<float>(screen.Height);
    const float x = GetEngine().RandomFloat(-w / 2, w / 2);
    // The qualified name is needed because the member `Bubble` hides the class here.
    const auto* bubble = made->GetComponent<tandrel::Bubble>();
    const float caliber = bubble != nullptr ? bubble->Caliber : 1.0f;
    // Twice the scaled height below the lower edge: screen height 1000, bubble height 100 and
    // caliber 2 give -500 - 400 = -900.
    const float y = -h / 2 - 2 * made->RectSize().Y * caliber;
    made->LocalPosition = {x, y, 0};
}

}  // namespace tandrel
