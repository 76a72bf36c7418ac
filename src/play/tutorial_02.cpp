/*
 * Runs one timed routine that hides two buttons, fades this object's image in and out, then shows
 * the buttons again. The start hook launches it by its registered name "Tut".
 */
#include "play/tutorial_02.h"

#include "engine/engine.h"
#include "engine/widgets/image.h"
#include "state/core.h"

namespace tandrel {

const TypeInfo& Tutorial_02::StaticType() {
    static const TypeInfo info = TypeBuilder<Tutorial_02>("Tutorial_02")
                                     .Field("WaitTimer", &Tutorial_02::WaitTimer)
                                     .RoutineNamed("Tut", &Tutorial_02::Tut)
                                     .Build();
    return info;
}

void Tutorial_02::SetAlpha(float a) {
    if (auto* image = GetObject().GetComponent<Image>()) image->Color.A = a;
}

Routine Tutorial_02::Tut() {
    Engine& engine = GetEngine();
    ButtonHelp = RefTo(engine.FindWithTag(names::TagButtonHelp));
    ButtonZoom = RefTo(engine.FindWithTag(names::TagButtonZoom));
    SetActiveIfPresent(ButtonHelp, false);
    SetActiveIfPresent(ButtonZoom, false);

    SetAlpha(0);  // the resting colour
    co_await Seconds(WaitTimer);

    // Single-precision steps, as the look was designed: 0.0 .. 0.9 in, 1.0 .. about 0.1 out.
    float a = 0;
    // Ten additions of 0.1f round to just above 1.0f, so the loop ends without showing that value
    // and the next second holds at about 0.9.
    do {
        SetAlpha(a);
        co_await Seconds(0.04);
        a += 0.1f;
    } while (a <= 1.0f);
    co_await Seconds(1);
    a = 1.0f;
    do {
        SetAlpha(a);
        co_await Seconds(0.04);
        a -= 0.1f;
    } while (a > 0);
    // The fade-out stops with about 0.1 still showing, so the image must be cleared here.
    SetAlpha(0);

    co_await Seconds(10);
    SetActiveIfPresent(ButtonZoom, true);
    SetActiveIfPresent(ButtonHelp, true);
}

}  // namespace tandrel
