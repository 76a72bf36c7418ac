#include "play/pinch_zoom.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/widgets/scroll_rect.h"
#include "state/core.h"

namespace tandrel {

const TypeInfo& PinchZoom::StaticType() {
    static const TypeInfo info = TypeBuilder<PinchZoom>("PinchZoom")
                                     .Field("ZoomSpeed", &PinchZoom::ZoomSpeed)
                                     .Field("PhotoA", &PinchZoom::PhotoA)
                                     .Field("PhotoB", &PinchZoom::PhotoB)
                                     .Field("ScrollViewA", &PinchZoom::ScrollViewA)
                                     .Field("ScrollViewB", &PinchZoom::ScrollViewB)
                                     .Method("ZoomTimerCounter", &PinchZoom::ZoomTimerCounter)
                                     .RoutineNamed("ScrollManager", &PinchZoom::ScrollManager)
                                     .Build();
    return info;
}

void PinchZoom::OnStart() {
    wired_ = PhotoA && PhotoB && ComponentOf<ScrollRect>(ScrollViewA) != nullptr &&
             ComponentOf<ScrollRect>(ScrollViewB) != nullptr;
    if (!wired_) {
        GetEngine().LogError("PinchZoom of " + GetObject().PathFromRoot() +
                             " lacks its pictures or scroll views: pinch zoom is off for this level");
        return;
    }
    if (Object* photoA = PhotoA.Get()) Core::MinZoom = photoA->LocalScale.X;
    firstTick_ = GetEngine().Time() + kFirstTick;
    CountDownIfDue();
}

namespace {
// The engine's tolerance on due times: a call due within it of a frame's time runs in that frame.
constexpr double kDueTolerance = 1e-6;
}  // namespace

void PinchZoom::ZoomTimerCounter() {
    if (Core::ZoomTimer > 0) --Core::ZoomTimer;
    if (IsInvoking("ZoomTimerCounter")) return;  // called by name between two beats
    // The next beat, or none while there is nothing to count: a still level sleeps until a
    // pinch starts the count again.
    beat_ += kTickPeriod;
    if (Core::ZoomTimer > 0) Invoke("ZoomTimerCounter", beat_ - GetEngine().Time());
}

void PinchZoom::CountDownIfDue() {
    if (Core::ZoomTimer <= 0 || IsInvoking("ZoomTimerCounter")) return;
    // The count keeps its beat from the level's start (a tenth of a second, the first a second
    // in), as if it had run all along: the next beat is the first one after the last frame.
    const Engine& engine = GetEngine();
    const double last = engine.Time() - engine.DeltaTime() + kDueTolerance;
    beat_ = firstTick_;
    if (last >= beat_) beat_ += (std::floor((last - firstTick_) / kTickPeriod) + 1) * kTickPeriod;
    Invoke("ZoomTimerCounter", beat_ - engine.Time());
}

void PinchZoom::OnUpdate() {
    if (!wired_) return;
    const Input& input = GetEngine().GetInput();
    if (input.TouchCount() != 2) {
        CountDownIfDue();
        return;
    }
    Core::ZoomTimer = 10;
    CountDownIfDue();
    // Started once per pause: while it runs, scrolling is off and this test fails.
    if (ScrollRect* a = ComponentOf<ScrollRect>(ScrollViewA); a != nullptr && a->Enabled())
        StartRoutine("ScrollManager");

    touchZero = input.GetTouch(0);
    touchOne = input.GetTouch(1);
    touchZeroPrevPos = touchZero.Position - touchZero.DeltaPosition;
    touchOnePrevPos = touchOne.Position - touchOne.DeltaPosition;
    const float previous = (touchZeroPrevPos - touchOnePrevPos).Length();
    const float current = (touchZero.Position - touchOne.Position).Length();
    const float d = (previous - current) / 1000.0f;

    Object* photoA = PhotoA.Get();
    Object* photoB = PhotoB.Get();
    if (photoA == nullptr || photoB == nullptr) return;  // the level went meanwhile
    const Vec3 scale = photoA->LocalScale;
    ZoomVector = {scale.X - d * ZoomSpeed, scale.Y - d * ZoomSpeed, 1};
    if (ZoomVector.X < Core::MinZoom) ZoomVector = {Core::MinZoom, Core::MinZoom, 1};
    if (ZoomVector.X > Core::MaxZoom) ZoomVector = {Core::MaxZoom, Core::MaxZoom, 1};
    photoA->LocalScale = ZoomVector;
    photoB->LocalScale = ZoomVector;
}

Routine PinchZoom::ScrollManager() {
    ScrollRect* a = ComponentOf<ScrollRect>(ScrollViewA);
    ScrollRect* b = ComponentOf<ScrollRect>(ScrollViewB);
    if (a != nullptr) a->SetEnabled(false);
    if (b != nullptr) b->SetEnabled(false);
    co_await Seconds(0.4);
    // The views may have gone with the level meanwhile.
    if ((a = ComponentOf<ScrollRect>(ScrollViewA)) != nullptr) a->SetEnabled(true);
    if ((b = ComponentOf<ScrollRect>(ScrollViewB)) != nullptr) b->SetEnabled(true);
}

}  // namespace tandrel
